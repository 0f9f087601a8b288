// Texts from the bundled font: characters decoded, glyphs baked, lines placed in their box.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/FontFace.h"
#include "engine/backend/sdl/TextLayout.h"
#include "engine/backend/sdl/Utf8.h"
#include "tests/support/BundledFont.h"

namespace {

using engine::GlyphQuad;
using engine::TextAlignment;
using engine::TextBox;

// The atlas is baked at this many pixels, and the metric checks take their tolerances as shares of
// it: 0.1f * SIZE is 3.2 pixels.
constexpr int SIZE = 32;

struct SdlTextLayoutTest : ::testing::Test {
    // The font is loaded and baked once for the whole suite. release() takes both objects out of
    // their owning pointers, so TearDownTestSuite has to delete them. If the font does not load,
    // the assertion returns before Bake and the atlas stays null.
    static void SetUpTestSuite() {
        face = testing_support::LoadBundledFont().release();
        ASSERT_NE(face, nullptr);
        atlas = face->Bake(SIZE).release();
    }
    static void TearDownTestSuite() {
        delete atlas;
        delete face;
    }

    // Quads come back in text order, in box units with y growing upwards. Spaces give none, so
    // indexes into the result count visible letters only. At the default scale of 1, a box unit is
    // one atlas pixel.
    static std::vector<GlyphQuad> Lay(const std::string& text, TextAlignment alignment,
                                      float width = 200, float height = 50, float scale = 1) {
        std::vector<GlyphQuad> quads;
        engine::LayOutText(text, *atlas, face, TextBox{width, height, scale, alignment}, quads);
        return quads;
    }

    static engine::FontFace* face;
    static engine::GlyphAtlas* atlas;
};
engine::FontFace* SdlTextLayoutTest::face = nullptr;
engine::GlyphAtlas* SdlTextLayoutTest::atlas = nullptr;

TEST(SdlUtf8, DecodesCharactersAndReplacesWhatIsBroken) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<char32_t> expected;
    };
    // A broken sequence costs one replacement per byte, not one per sequence: the two bytes of
    // "cut short" give two, the three bytes of "surrogate" (which would spell 0xD800) give three.
    // The bad lead is written as two literals because "\xFFa" would be read as a single hex
    // escape.
    const std::vector<Case> cases = {
        {"ascii", "Ab", {U'A', U'b'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "\xE2\x82\xAC!", {0x20AC, U'!'}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"stray continuation", "\x80x", {engine::REPLACEMENT_CHARACTER, U'x'}},
        {"cut short", "\xE2\x82", {engine::REPLACEMENT_CHARACTER, engine::REPLACEMENT_CHARACTER}},
        {"overlong", "\xC0\x80", {engine::REPLACEMENT_CHARACTER, engine::REPLACEMENT_CHARACTER}},
        {"surrogate",
         "\xED\xA0\x80",
         {engine::REPLACEMENT_CHARACTER, engine::REPLACEMENT_CHARACTER,
          engine::REPLACEMENT_CHARACTER}},
        {"bad lead",
         "\xFF"
         "a",
         {engine::REPLACEMENT_CHARACTER, U'a'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char32_t> decoded;
        // NextCodepoint moves `at` forward itself, and the loop ends only because it does so on
        // broken bytes too.
        for (std::size_t at = 0; at < c.text.size();)
            decoded.push_back(engine::NextCodepoint(c.text, at));
        EXPECT_EQ(decoded, c.expected);
    }
}

TEST_F(SdlTextLayoutTest, AtlasHoldsLatinTextWithMetricsOfItsSize) {
    EXPECT_EQ(atlas->PixelSize(), SIZE);
    for (char32_t c : {U'A', U'z', U'0', U'\u00E9', U'\u00FC', U'\u20AC', U'\u2026'}) {
        EXPECT_TRUE(atlas->Has(c)) << static_cast<int>(c);
        const engine::Glyph& g = atlas->Find(c);
        EXPECT_GT(g.x1, g.x0);
        EXPECT_LE(g.x1, atlas->Width());
        EXPECT_LE(g.y1, atlas->Height());
    }
    // The unknown-character test below relies on this character being absent from the atlas.
    EXPECT_FALSE(atlas->Has(U'\u3042'));
    // DejaVu's line box is a little over one em; the em is the size.
    EXPECT_GT(atlas->Ascent(), 0.8f * SIZE);
    EXPECT_LT(atlas->Descent(), -0.15f * SIZE);
    // The descent is negative, so subtracting it adds the part below the baseline: about 37 pixels
    // in all at size 32.
    EXPECT_NEAR(atlas->Ascent() - atlas->Descent(), 1.16f * SIZE, 0.05f * SIZE);
    // Capital H stands about three quarters of an em.
    const engine::Glyph& h = atlas->Find(U'H');
    // 0.73 * 32 is about 23 rows; the two pixels of tolerance leave room for rounding to whole
    // rows.
    EXPECT_NEAR(h.y1 - h.y0, 0.73f * SIZE, 2);
    // Sizes beyond the largest bake at the largest.
    EXPECT_EQ(face->Bake(10000)->PixelSize(), engine::FontFace::MAX_PIXEL_SIZE);
}

TEST_F(SdlTextLayoutTest, AlignmentShiftsTheLineWithinTheBox) {
    const std::string text = "Hi there";
    const float width = engine::MeasureLine(text, *atlas, face);
    const auto left = Lay(text, TextAlignment::Left);
    const auto centre = Lay(text, TextAlignment::Center);
    const auto right = Lay(text, TextAlignment::Right);
    ASSERT_EQ(left.size(), 7u);  // the space has no picture
    ASSERT_EQ(centre.size(), left.size());
    ASSERT_EQ(right.size(), left.size());
    EXPECT_GE(left.front().left, 0);
    // The first letter may stand a little in from the edge, because its picture need not begin
    // exactly where the pen does.
    EXPECT_LT(left.front().left, 0.15f * SIZE);
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_NEAR(centre[i].left - left[i].left, (200 - width) / 2, 1e-3f);
        EXPECT_NEAR(right[i].left - left[i].left, 200 - width, 1e-3f);
        EXPECT_EQ(centre[i].top, left[i].top);
    }
    EXPECT_LE(right.back().right, 200.5f);
}

TEST_F(SdlTextLayoutTest, LinesAreCentredVertically) {
    const auto one = Lay("HH", TextAlignment::Center, 200, 50);
    ASSERT_EQ(one.size(), 2u);
    // The capitals' middle sits at the box's middle, within a small part of the em.
    EXPECT_NEAR((one[0].top + one[0].bottom) / 2, 25, 0.1f * SIZE);

    const auto two = Lay("H\nH", TextAlignment::Center, 200, 100);
    ASSERT_EQ(two.size(), 2u);
    // The distance from one line to the next; the negative descent adds to it here as well.
    const float pitch = atlas->Ascent() - atlas->Descent() + atlas->LineGap();
    // With y growing upwards, the first line has the larger top.
    EXPECT_NEAR(two[0].top - two[1].top, pitch, 1e-3f);
    // The two lines are centred as one block: the top of the first and the bottom of the second
    // lie evenly around 50, the middle of the 100-unit box.
    EXPECT_NEAR((two[0].top + two[1].bottom) / 2, 50, 0.1f * SIZE);
    EXPECT_NEAR(two[0].left, two[1].left, 1e-3f);  // each line centred on its own
}

TEST_F(SdlTextLayoutTest, ALineWiderThanItsBoxWrapsAtTheLastSpaceThatFits) {
    const float pitch = atlas->Ascent() - atlas->Descent() + atlas->LineGap();
    const float wide = engine::MeasureLine("HH HH", *atlas, face);
    const float word = engine::MeasureLine("HH", *atlas, face);
    // Room for "HH HH" but not for "HH HH HH": two words, then one below.
    const auto wrapped = Lay("HH HH HH", TextAlignment::Left, wide + 1, 200);
    // Eight characters less two spaces: quads 0 to 3 are the first line, 4 and 5 the wrapped word.
    ASSERT_EQ(wrapped.size(), 6u);
    EXPECT_NEAR(wrapped[0].top, wrapped[3].top, 1e-3f);
    EXPECT_NEAR(wrapped[0].top - wrapped[4].top, pitch, 1e-3f);
    EXPECT_NEAR(wrapped[4].left, wrapped[0].left, 1e-3f) << "the new line starts at the left";
    for (const GlyphQuad& q : wrapped) EXPECT_LE(q.right, wide + 1);

    // A word longer than the box stays whole; the scale counts in box units.
    const auto longWord = Lay("HHHH HH", TextAlignment::Left, word / 2 * 1.5f, 200, 0.5f);
    // At scale 0.5 "HH" takes word / 2 units and the box is one and a half times that, so "HHHH"
    // cannot fit while "HH" can. The long word still keeps its four letters on one line, and the
    // break comes at the space after it.
    ASSERT_EQ(longWord.size(), 6u);
    EXPECT_NEAR(longWord[0].top, longWord[3].top, 1e-3f);
    // At half scale a line step is about pitch / 2, so a drop of more than a quarter proves there
    // is a second line.
    EXPECT_GT(longWord[0].top - longWord[4].top, pitch / 4);
    // A text that fits keeps its one line, and '\n' still breaks where it is.
    EXPECT_EQ(Lay("HH HH", TextAlignment::Left, wide + 1, 200)[3].top,
              Lay("HH HH", TextAlignment::Left, wide + 1, 200)[0].top);
    const auto broken = Lay("HH\nHH", TextAlignment::Left, wide * 4, 200);
    // The box is four times as wide as needed, so only the '\n' can have caused this break. Quad 2
    // is the first letter after it.
    EXPECT_NEAR(broken[0].top - broken[2].top, pitch, 1e-3f);
}

TEST_F(SdlTextLayoutTest, ScaleTurnsAtlasPixelsIntoBoxUnits) {
    const auto full = Lay("Tessaroo", TextAlignment::Left, 400, 100, 1);
    const auto half = Lay("Tessaroo", TextAlignment::Left, 400, 100, 0.5f);
    ASSERT_EQ(full.size(), half.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
        EXPECT_NEAR(half[i].right - half[i].left, (full[i].right - full[i].left) / 2, 1e-3f);
        // This holds because the line is left-aligned and starts from zero; centring would add a
        // different offset at each scale.
        EXPECT_NEAR(half[i].left, full[i].left / 2, 1e-3f);
        EXPECT_EQ(half[i].x0, full[i].x0);  // the same pictures, drawn smaller
    }
}

TEST_F(SdlTextLayoutTest, KerningPullsPairsTogetherAndUnknownCharactersStillShow) {
    // Each letter is measured alone, so no pair is formed and the sum holds no kerning.
    const float apart =
        engine::MeasureLine("A", *atlas, face) + engine::MeasureLine("V", *atlas, face);
    EXPECT_LT(engine::MeasureLine("AV", *atlas, face), apart - 0.5f);
    // Without a face there is no kerning to look up, and the line is the plain sum of its
    // advances.
    EXPECT_FLOAT_EQ(engine::MeasureLine("AV", *atlas, nullptr), apart);

    // A character the atlas lacks is drawn as the replacement character, not dropped.
    const auto unknown = Lay("\xE3\x81\x82", TextAlignment::Left);
    // The three bytes decode to the one character U+3042, so a single quad is expected, not one
    // per byte.
    ASSERT_EQ(unknown.size(), 1u);
    const engine::Glyph& replacement = atlas->Find(engine::REPLACEMENT_CHARACTER);
    EXPECT_EQ(unknown[0].x0, replacement.x0);
    EXPECT_TRUE(Lay("", TextAlignment::Left).empty());
    EXPECT_TRUE(Lay("   ", TextAlignment::Left).empty());
}

TEST(SdlFontFace, MissingOrBrokenFontIsNamed) {
    std::string error;
    EXPECT_EQ(engine::FontFace::Load("/nonexistent/font.ttf", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
    // Emptied so that the next check can only match what the second Load writes.
    error.clear();
    // A real file that is not a font.
    const std::string notFont = std::string(TESSAROO_RESOURCE_DIR) + "/Fonts/LICENSE-DejaVu.txt";
    EXPECT_EQ(engine::FontFace::Load(notFont, error), nullptr);
    EXPECT_NE(error.find("expected a TrueType font"), std::string::npos) << error;
}

}  // namespace
