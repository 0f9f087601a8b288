/*
 * Compares a window's size with the reference size to give scale factors. A size without area
 * gives 1, which also keeps the divisions defined.
 */
#include "game/round/ScreenFit.h"

#include <algorithm>

#include "game/board/Globals.h"

namespace Tessaroo {

float ScreenFit::ScreenScale(int width, int height) {
    if (width <= 0 || height <= 0) return 1.0f;
    return std::min(static_cast<float>(width) / Globals::DESIGN_WIDTH,
                    static_cast<float>(height) / Globals::DESIGN_HEIGHT);
}

float ScreenFit::TallScreenFactor(int width, int height) {
    if (width <= 0 || height <= 0) return 1.0f;
    const float c = static_cast<float>(Globals::DESIGN_WIDTH) / static_cast<float>(width);
    const float d = static_cast<float>(Globals::DESIGN_HEIGHT) / static_cast<float>(height);
    // At 1080 x 2400, c is 0.667 and d is 0.533, so the factor is 0.8.
    return c > d ? d / c : 1.0f;
}

float ScreenFit::WideScreenFactor(int width, int height) {
    if (width <= 0 || height <= 0) return 1.0f;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float phone = static_cast<float>(Globals::DESIGN_WIDTH) / Globals::DESIGN_HEIGHT;
    // 1920 x 1080 has about 3.16 times the phone's aspect, held to 1.6.
    return std::clamp(aspect / phone, 1.0f, WIDE_MAX);
}

}  // namespace Tessaroo
