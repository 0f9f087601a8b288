#pragma once

#include <cstdint>
#include <vector>

namespace Tessaroo::Sound {

// A RIFF/WAVE file of 16-bit PCM mono samples.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace Tessaroo::Sound
