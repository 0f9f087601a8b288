#pragma once

#include <optional>
#include <string_view>

namespace engine {

// How a tween's progress maps onto its value. Default is the library's
// choice when a tween names none (OutQuad).
enum class Ease {
    Default,
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
};

// Eased progress for t in [0, 1]; 0 and 1 map exactly onto 0 and 1. The Back
// eases leave the range on the way (OutBack overshoots before settling).
float EvaluateEase(Ease ease, float t);

// The names as code and data write them ("OutBack", "Linear", "Default");
// nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine
