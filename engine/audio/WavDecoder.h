#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// RIFF/WAVE with PCM samples of 8 or 16 bits, mono or stereo. On failure
// these answer nullptr and say why in error; the file loader names the path.
std::shared_ptr<const AudioClip> DecodeWav(const std::vector<std::uint8_t>& bytes,
                                           std::string& error);
std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& file, std::string& error);

}  // namespace engine
