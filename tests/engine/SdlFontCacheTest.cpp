// Atlases that hold only what texts show: the same glyphs as the whole bake,
// grown when a new character turns up, no bitmap kept beside the texture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/FontFace.h"
#include "engine/backend/sdl/SdlFontCache.h"
#include "engine/backend/sdl/TextLayout.h"
#include "engine/backend/sdl/Utf8.h"
#include "engine/core/App.h"
#include "tests/support/BundledFont.h"

namespace {

using engine::FontFace;
using engine::GlyphAtlas;
using engine::GlyphQuad;
using engine::TextAlignment;
using engine::TextBox;

// The loop has no step of its own: NextCodepoint moves at past the bytes it read. Order and
// repeats are kept, so a text with the same letter twice asks for it twice.
std::vector<char32_t> Codepoints(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t at = 0; at < text.size();) out.push_back(engine::NextCodepoint(text, at));
    return out;
}

// The box and alignment are the same for every call, so two results for one text can differ only
// through the atlas or the face.
std::vector<GlyphQuad> Lay(const std::string& text, const GlyphAtlas& atlas, const FontFace& face) {
    std::vector<GlyphQuad> quads;
    engine::LayOutText(text, atlas, &face, TextBox{300, 60, 1, TextAlignment::Center}, quads);
    return quads;
}

TEST(SdlFontSubset, LaysTextsOutExactlyAsTheWholeAtlas) {
    const auto face = testing_support::LoadBundledFont();
    ASSERT_NE(face, nullptr);
    const auto whole = face->Bake(40);
    // Besides plain ASCII these hold characters of two, three and four bytes in UTF-8, a line
    // break, and an emoji that has to fall back to the replacement.
    const std::vector<std::string> texts = {"Score 1234", "NEW BEST SCORE!",
                                            "Caf\xC3\xA9 \xE2\x80\x93 5\xE2\x82\xAC", "two\nlines",
                                            "smile \xF0\x9F\x98\x80 shown as the replacement"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // Baked at the same size as the whole atlas; any other size would change the quads by
        // itself.
        const auto subset = face->Bake(40, Codepoints(text));
        const std::vector<GlyphQuad> expected = Lay(text, *whole, *face);
        const std::vector<GlyphQuad> got = Lay(text, *subset, *face);
        // Stops the test on a mismatch, because the loop below indexes both lists by the same i.
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].left, expected[i].left) << i;
            EXPECT_FLOAT_EQ(got[i].right, expected[i].right) << i;
            EXPECT_FLOAT_EQ(got[i].top, expected[i].top) << i;
            EXPECT_FLOAT_EQ(got[i].bottom, expected[i].bottom) << i;
            // Only the spans are compared, not the coordinates: the whole atlas holds more
            // characters, so the same glyph may be packed elsewhere in it.
            EXPECT_EQ(got[i].x1 - got[i].x0, expected[i].x1 - expected[i].x0) << i;
            EXPECT_EQ(got[i].y1 - got[i].y0, expected[i].y1 - expected[i].y0) << i;
        }
    }
}

TEST(SdlFontSubset, HoldsOnlyWhatWasAskedAndTheReplacement) {
    const auto face = testing_support::LoadBundledFont();
    ASSERT_NE(face, nullptr);
    const auto digits = face->Bake(120, Codepoints("0123456789\xF0\x9F\x98\x80"));
    EXPECT_TRUE(digits->Has(U'7'));
    // The request never names the replacement, so the bake has to add it by itself.
    EXPECT_TRUE(digits->Has(engine::REPLACEMENT_CHARACTER));
    EXPECT_FALSE(digits->Has(U'A'));
    EXPECT_FALSE(digits->Has(0x1F600));  // no atlas holds it: shown as the replacement
    // Must be the same size as the subset for the bitmaps to compare: the digits may take at most
    // an eighth of the whole one.
    const auto whole = face->Bake(120);
    // The digits of a big score need a small part of the whole character set's bitmap.
    EXPECT_LE(digits->Coverage().size() * 8, whole->Coverage().size());
}

// Draws into a small surface in memory, so the cache gets a real renderer without a window.
struct SdlFontCacheTest : ::testing::Test {
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        engine::AppConfig config;
        config.resourceDir = TESSAROO_RESOURCE_DIR;
        app = std::make_unique<engine::App>(config);
        cache = std::make_unique<engine::SdlFontCache>(renderer, *app);
    }
    // Runs even when an ASSERT in SetUp failed, hence the null checks. The cache goes first, while
    // the renderer that owns its textures still exists, and the surface last, because the software
    // renderer draws into it.
    void TearDown() override {
        cache.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<engine::App> app;
    std::unique_ptr<engine::SdlFontCache> cache;
};

TEST_F(SdlFontCacheTest, GrowsAnAtlasWhenANewCharacterTurnsUp) {
    const auto first = cache->AtlasFor(48, "12");
    ASSERT_NE(first.texture, nullptr);
    EXPECT_TRUE(first.atlas->Has(U'2'));
    EXPECT_FALSE(first.atlas->Has(U'3'));
    // The bitmap went into the texture and is not kept beside it.
    EXPECT_TRUE(first.atlas->Coverage().empty());

    // Other order and repeats, but no new character, so the atlas must be handed back as it is.
    const auto same = cache->AtlasFor(48, "2112");
    EXPECT_EQ(same.texture, first.texture);
    EXPECT_FALSE(same.atlas->Has(U'3'));

    const auto grown = cache->AtlasFor(48, "123");
    ASSERT_NE(grown.texture, nullptr);
    // The old texture has not been released yet, so the new one cannot have been given the same
    // address and the comparison is sound.
    EXPECT_NE(grown.texture, first.texture);
    EXPECT_TRUE(grown.atlas->Has(U'1'));
    EXPECT_TRUE(grown.atlas->Has(U'3'));
    // A batch of this frame may still draw from the one it replaced.
    int width = 0;
    // The query succeeds only on a live texture, so it has to come before ReleaseRetired. After
    // that call first.texture must not be used again.
    EXPECT_EQ(SDL_QueryTexture(first.texture, nullptr, nullptr, &width, nullptr), 0);
    cache->ReleaseRetired();

    // Another size is an atlas of its own.
    const auto other = cache->AtlasFor(20, "3");
    // The 48 atlas already holds a 3, yet size 20 gets its own, with only the character asked for
    // here.
    EXPECT_NE(other.atlas, grown.atlas);
    EXPECT_FALSE(other.atlas->Has(U'1'));
}

TEST_F(SdlFontCacheTest, BakesAgainWhatTheRendererLost) {
    const auto before = cache->AtlasFor(30, "Best");
    ASSERT_NE(before.texture, nullptr);
    // Copied out before the drop, so nothing is read through before once its texture is gone.
    const int width = before.atlas->Width(), height = before.atlas->Height();
    cache->DropTextures();
    // The same text and size must bake the same atlas again, so width and height have to match the
    // copies.
    const auto after = cache->AtlasFor(30, "Best");
    ASSERT_NE(after.texture, nullptr);
    EXPECT_TRUE(after.atlas->Has(U'B'));
    EXPECT_EQ(after.atlas->Width(), width);
    EXPECT_EQ(after.atlas->Height(), height);
    // The atlas and its texture are checked apart: a right atlas with a texture of another size
    // would show the wrong parts of the bitmap.
    int textureWidth = 0, textureHeight = 0;
    ASSERT_EQ(SDL_QueryTexture(after.texture, nullptr, nullptr, &textureWidth, &textureHeight), 0);
    EXPECT_EQ(textureWidth, width);
    EXPECT_EQ(textureHeight, height);
}

}  // namespace
