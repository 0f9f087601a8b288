#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// How well a text stands out from what lies under it, measured on drawn
// pixels: the text's colour against what the same frame shows at the
// glyphs' places without the text, as the contrast ratio of relative
// luminances (1 to 21). Comparing with the frame under the text, not with the
// text's surroundings, tells a text on a ground of its own colour as
// invisible instead of finding "glyphs" in the ground.
struct TextContrast {
    std::size_t textPixels = 0;  // pixels that show the text's own colour
    double background = 0;       // the median luminance under them
    double ratio = 1;

    // withText and withoutText: the text's rectangle drawn with and without
    // the text, three bytes a pixel, the same size.
    static TextContrast Measure(Color text, const std::vector<std::uint8_t>& withText,
                                const std::vector<std::uint8_t>& withoutText);
    // Relative luminance of an sRGB colour with channels in 0..1.
    static double Luminance(double r, double g, double b);
};

}  // namespace engine
