// An animation clip as the animator reads it: a clip, or a ResourceError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/resources/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json clip = nlohmann::json::parse(text, nullptr, false);
    if (clip.is_discarded()) return 0;
    try {
        engine::AnimationClip::FromJson(clip, "Animations/Fuzz.json");
    } catch (const engine::ResourceError&) {
    }
    return 0;
}
