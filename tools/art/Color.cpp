/*
 * Reads colours from hex text and provides the blending arithmetic for them.
 */
#include "Color.h"

#include <algorithm>
#include <cctype>

#include "ArtError.h"

namespace Tessaroo::Art {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // tolower is undefined for negative values, hence the cast to unsigned char.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

}  // namespace

Rgba Rgba::Parse(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        throw ArtError("bad colour \"" + text + "\" (expected #rrggbb or #rrggbbaa)");
    }
    // Alpha starts at 1 and stays so when the text has six digits.
    float channels[4] = {0, 0, 0, 1};
    // Each pass takes two digits: i = 0, 2, 4, and 6 only for the long form. "#ff8000" gives 1,
    // 0.502, 0 and alpha 1.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) throw ArtError("bad colour \"" + text + "\"");
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

// t is not clamped, so values outside 0 to 1 extrapolate.
Rgba Mix(const Rgba& from, const Rgba& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The edges must differ. With edges 0 and 4, v = 1 gives t = 0.25 and the result 0.156.
float SmoothStep(float edge0, float edge1, float v) {
    const float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace Tessaroo::Art
