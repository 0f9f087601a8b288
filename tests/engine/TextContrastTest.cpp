/*
 * Checks how text contrast is measured from two captures of one strip, the first with glyph pixels
 * in the text's colour and the second with bare ground. A table pairs text colours with grounds,
 * and the loop builds both strips for a row. A row then expects 30 text pixels and a ratio within
 * its bounds, or no text pixels at all.
 */
#include "engine/scenario/TextContrast.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using engine::Color;
using engine::TextContrast;

using Pixels = std::vector<std::uint8_t>;

// A strip of pixels: the ground everywhere, the text's colour where glyphs are.
Pixels Strip(std::vector<std::uint8_t> ground, std::vector<std::uint8_t> glyph, int glyphs,
             int size) {
    Pixels p;
    for (int i = 0; i < size; ++i) {
        const auto& c = i < glyphs ? glyph : ground;
        p.insert(p.end(), c.begin(), c.end());
    }
    return p;
}

TEST(TextContrastTest, ComparesTheTextWithWhatLiesUnderItsGlyphs) {
    const Color brown{88 / 255.0f, 45 / 255.0f, 23 / 255.0f, 1};
    const struct {
        const char* what;
        Color text;
        std::vector<std::uint8_t> ground;
        double low, high;
    } cases[] = {
        {"white on black", {1, 1, 1, 1}, {0, 0, 0}, 20.9, 21.0},
        {"brown on pale wood", brown, {230, 200, 150}, 6.5, 8.5},
        {"brown on dark wood", brown, {85, 50, 25}, 0, 0},  // cannot be told apart
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Adding 0.5 before the cast rounds to the nearest byte, so 88 / 255 returns as 88 even if
        // the float product lands just below it.
        const std::vector<std::uint8_t> glyph = {static_cast<std::uint8_t>(c.text.r * 255 + 0.5f),
                                                 static_cast<std::uint8_t>(c.text.g * 255 + 0.5f),
                                                 static_cast<std::uint8_t>(c.text.b * 255 + 0.5f)};
        const TextContrast m = TextContrast::Measure(c.text, Strip(c.ground, glyph, 30, 100),
                                                     Strip(c.ground, glyph, 0, 100));
        // A zero upper bound marks the row whose glyphs differ from the ground by only 3, 5 and 2
        // per channel; its ratio is not checked.
        if (c.high == 0) {
            EXPECT_EQ(m.textPixels, 0u) << "a ground of the text's own colour shows no text";
            continue;
        }
        EXPECT_EQ(m.textPixels, 30u);
        EXPECT_GE(m.ratio, c.low);
        EXPECT_LE(m.ratio, c.high);
    }
}

}  // namespace
