#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "SoundPlan.h"

namespace Tessaroo::Sound {

// Reads the editable sound list: {"sampleRate": 44100, "instruments":
// {"name": voice}, "silent": [{"index", "name"}], "sounds": [{"name",
// "index", "clip", "duration", "peak", "fadeIn", "fadeOut", "voices":
// [...]}], "music": [{"name", "duration", "peak", "voices"}]}. A voice with
// "use": "name" starts from that instrument; music loops without fades.
class SoundSource {
public:
    static constexpr double MIN_DURATION = 0.05;
    static constexpr double MAX_DURATION = 1.5;
    // Music loops listed under "music": whole seconds to a few bars.
    static constexpr double MIN_LOOP_DURATION = 1;
    static constexpr double MAX_LOOP_DURATION = 40;

    // Throws SoundError naming the file and the sound.
    static std::vector<SoundPlan> Load(const std::filesystem::path& file, int& sampleRate);
    static std::vector<SoundPlan> Parse(const nlohmann::json& document, const std::string& where,
                                        int& sampleRate);
};

}  // namespace Tessaroo::Sound
