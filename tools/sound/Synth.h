#pragma once

#include <cstdint>
#include <vector>

#include "SoundPlan.h"

namespace Tessaroo::Sound {

// Mixes a clip's voices, removes any DC offset, normalises the peak and
// fades both ends to silence: 16-bit mono samples of exactly its duration.
std::vector<std::int16_t> RenderSound(const SoundPlan& plan, int sampleRate);

}  // namespace Tessaroo::Sound
