/*
 * Maps linear progress to eased progress and converts eases to and from their names. EvaluateEase
 * settles both ends before it looks at the curve, so the formulas only handle values strictly
 * between 0 and 1. The name lookups both scan one table, which keeps the two directions in
 * agreement.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <utility>

namespace engine {

namespace {

constexpr float BACK = 1.70158f;              // the usual 10% overshoot
constexpr float BACK_IN_OUT = BACK * 1.525f;  // the same overshoot over half the time

// A new ease needs a row here and a larger array size; without a row its name is not found and
// EaseName falls back to "Default".
constexpr std::array<std::pair<Ease, std::string_view>, 11> NAMES{{
    {Ease::Default, "Default"},
    {Ease::Linear, "Linear"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
}};

// Dips below zero before rising: at t = 0.5 it gives 0.25 * (1.35079 - 1.70158), about -0.088.
float InBack(float t) {
    return t * t * ((BACK + 1) * t - BACK);
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // The time left; the Out curves are the In curves run on u and subtracted from 1.
    const float u = 1 - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::Default:
        case Ease::OutQuad:
            return 1 - u * u;
        case Ease::InOutQuad:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump where they meet.
            return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - u * u * u;
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return 1 - InBack(u);
        case Ease::InOutBack: {
            // s runs from 0 to 2, each half of the tween covering one unit. In the second half r
            // runs from -1 to 0; at r = -1 the result is (-1 + 2) / 2 = 0.5, which meets the first
            // half.
            const float s = 2 * t;
            if (s < 1) return s * s * ((BACK_IN_OUT + 1) * s - BACK_IN_OUT) / 2;
            const float r = s - 2;
            return (r * r * ((BACK_IN_OUT + 1) * r + BACK_IN_OUT) + 2) / 2;
        }
    }
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& [ease, text] : NAMES)
        if (text == name) return ease;
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    for (const auto& [e, text] : NAMES)
        if (e == ease) return text;
    return "Default";
}

}  // namespace engine
