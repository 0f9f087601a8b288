#include "engine/scenario/TextContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// A pixel within this of the text's colour in every channel is a glyph's
// body; anti-aliased edges are left out.
constexpr int TEXT_TOLERANCE = 28;
// ...and it is the text's only where the text changed it: a ground that
// happens to have the text's colour is not a glyph.
constexpr int CHANGED = 12;

int Distance(const std::uint8_t* a, const int* b) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[c] - b[c]));
    return d;
}

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

double TextContrast::Luminance(double r, double g, double b) {
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

TextContrast TextContrast::Measure(Color text, const std::vector<std::uint8_t>& withText,
                                   const std::vector<std::uint8_t>& withoutText) {
    const int want[3] = {static_cast<int>(std::lround(text.r * 255)),
                         static_cast<int>(std::lround(text.g * 255)),
                         static_cast<int>(std::lround(text.b * 255))};
    TextContrast result;
    std::vector<double> under;
    const std::size_t count = std::min(withText.size(), withoutText.size()) / 3 * 3;
    for (std::size_t i = 0; i < count; i += 3) {
        const int ground[3] = {withoutText[i], withoutText[i + 1], withoutText[i + 2]};
        if (Distance(&withText[i], want) > TEXT_TOLERANCE) continue;
        if (Distance(&withText[i], ground) <= CHANGED) continue;
        under.push_back(Luminance(withoutText[i] / 255.0, withoutText[i + 1] / 255.0,
                                  withoutText[i + 2] / 255.0));
    }
    result.textPixels = under.size();
    if (under.empty()) return result;
    std::nth_element(under.begin(), under.begin() + under.size() / 2, under.end());
    result.background = under[under.size() / 2];
    const double own = Luminance(text.r, text.g, text.b);
    result.ratio =
        (std::max(own, result.background) + 0.05) / (std::min(own, result.background) + 0.05);
    return result;
}

}  // namespace engine
