// A sprite copied from its bake shows exactly the pixels filling its triangles
// would, over any background, at any fraction of a pixel, scale, colour and
// clip; and a sprite the bake cannot copy alike is left to be filled.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/backend/sdl/BakedSprites.h"
#include "engine/backend/sdl/SdlTexture.h"

namespace {

constexpr int WIDTH = 160, HEIGHT = 120;
constexpr int PICTURE_W = 23, PICTURE_H = 17;

// The painter's two triangles over a rectangle (y down): lower-left, lower-right, upper-right,
// then lower-left, upper-right, upper-left.
std::vector<SDL_Vertex> Quad(float x, float y, float w, float h, SDL_Color c) {
    const SDL_Vertex lowLeft{{x, y + h}, c, {0, 1}}, lowRight{{x + w, y + h}, c, {1, 1}};
    const SDL_Vertex highRight{{x + w, y}, c, {1, 0}}, highLeft{{x, y}, c, {0, 0}};
    return {lowLeft, lowRight, highRight, lowLeft, highRight, highLeft};
}

struct SdlBakedSpritesTest : ::testing::Test {
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        // Every alpha from clear to opaque, in changing colours.
        std::vector<std::uint8_t> rgba(PICTURE_W * PICTURE_H * 4);
        for (int i = 0; i < PICTURE_W * PICTURE_H; ++i) {
            rgba[i * 4] = static_cast<std::uint8_t>(i * 37);
            rgba[i * 4 + 1] = static_cast<std::uint8_t>(255 - i * 11);
            rgba[i * 4 + 2] = static_cast<std::uint8_t>(i * 7 + 90);
            rgba[i * 4 + 3] = static_cast<std::uint8_t>(i * 255 / (PICTURE_W * PICTURE_H - 1));
        }
        std::string error;
        picture = engine::MakeTexture(renderer, rgba.data(), PICTURE_W, PICTURE_H, error);
        ASSERT_NE(picture, nullptr) << error;
        // A background of every shade, so any rounding apart would show.
        std::vector<std::uint8_t> under(WIDTH * HEIGHT * 4);
        for (int i = 0; i < WIDTH * HEIGHT; ++i) {
            under[i * 4] = static_cast<std::uint8_t>(i * 13);
            under[i * 4 + 1] = static_cast<std::uint8_t>(i * 29 + 5);
            under[i * 4 + 2] = static_cast<std::uint8_t>(i / 3);
            under[i * 4 + 3] = 255;
        }
        background = engine::MakeTexture(renderer, under.data(), WIDTH, HEIGHT, error);
        ASSERT_NE(background, nullptr) << error;
        SDL_SetTextureBlendMode(background, SDL_BLENDMODE_NONE);
    }
    void TearDown() override {
        if (picture) SDL_DestroyTexture(picture);
        if (background) SDL_DestroyTexture(background);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    void Clear() {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderCopy(renderer, background, nullptr, nullptr);
    }
    void Fill(const std::vector<SDL_Vertex>& quad) {
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, picture, quad.data(), static_cast<int>(quad.size()), nullptr,
                           0);
    }
    std::vector<std::uint32_t> Read() {
        std::vector<std::uint32_t> pixels(WIDTH * HEIGHT);
        SDL_RenderSetClipRect(renderer, nullptr);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                       WIDTH * 4),
                  0);
        // The colour is what shows; a window has no see-through parts.
        for (std::uint32_t& p : pixels) p |= 0xFF000000u;
        return pixels;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;
    SDL_Texture* background = nullptr;
};

TEST_F(SdlBakedSpritesTest, ACopyFromTheBakeIsExactlyTheFill) {
    struct Case {
        float x, y, w, h;
        SDL_Color color;
        bool clipped;
    };
    const Case cases[] = {
        {10, 12, 23, 17, {255, 255, 255, 255}, false},               // texel for pixel
        {40.25f, 30.5f, 51.7f, 38.2f, {255, 255, 255, 255}, false},  // enlarged, off the grid
        {70.75f, 8.9f, 13.3f, 9.6f, {255, 255, 255, 255}, false},    // shrunk
        {20.5f, 60.25f, 47.1f, 31.3f, {200, 120, 60, 255}, false},   // tinted
        {90.1f, 55.6f, 40.4f, 44.9f, {255, 255, 255, 97}, false},    // faded
        {95.6f, 20.3f, 60.2f, 33.3f, {90, 250, 180, 160}, true},     // both, and clipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        const SDL_Rect clip{static_cast<int>(c.x) + 7, static_cast<int>(c.y) + 3, 19, 16};
        Clear();
        if (c.clipped) SDL_RenderSetClipRect(renderer, &clip);
        Fill(Quad(c.x, c.y, c.w, c.h, c.color));
        const std::vector<std::uint32_t> filled = Read();

        Clear();
        engine::BakedSprites bakes(renderer);
        // Met first a few whole pixels away: not baked yet, the caller fills it.
        EXPECT_FALSE(bakes.Draw(1, picture, PICTURE_W, PICTURE_H,
                                Quad(c.x - 6, c.y - 4, c.w, c.h, c.color).data(), 6));
        if (c.clipped) SDL_RenderSetClipRect(renderer, &clip);
        EXPECT_TRUE(bakes.Draw(1, picture, PICTURE_W, PICTURE_H,
                               Quad(c.x, c.y, c.w, c.h, c.color).data(), 6));
        EXPECT_EQ(bakes.Count(), 1u);
        const std::vector<std::uint32_t> copied = Read();
        int differ = 0;
        for (std::size_t i = 0; i < filled.size(); ++i) differ += filled[i] != copied[i];
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(SdlBakedSpritesTest, WhatCannotBeCopiedAlikeIsLeftToBeFilled) {
    engine::BakedSprites bakes(renderer);
    const SDL_Color white{255, 255, 255, 255};
    for (int i = 0; i < 3; ++i) {
        // Off the left edge a corner is cut the other way.
        EXPECT_FALSE(
            bakes.Draw(1, picture, PICTURE_W, PICTURE_H, Quad(-3.5f, 10, 30, 20, white).data(), 6));
        // Larger than a bake may be.
        EXPECT_FALSE(
            bakes.Draw(1, picture, PICTURE_W, PICTURE_H, Quad(0, 0, 300, 300, white).data(), 6));
    }
    EXPECT_EQ(bakes.Count(), 0u);
    // Another fraction of a pixel, another picture or another colour is another bake.
    for (int i = 0; i < 2; ++i) {
        bakes.Draw(1, picture, PICTURE_W, PICTURE_H, Quad(10, 10, 30.5f, 20, white).data(), 6);
        bakes.Draw(1, picture, PICTURE_W, PICTURE_H, Quad(10.6f, 10, 30.5f, 20, white).data(), 6);
        bakes.Draw(2, picture, PICTURE_W, PICTURE_H, Quad(10, 10, 30.5f, 20, white).data(), 6);
        bakes.Draw(1, picture, PICTURE_W, PICTURE_H,
                   Quad(10, 10, 30.5f, 20, {255, 255, 255, 40}).data(), 6);
    }
    EXPECT_EQ(bakes.Count(), 4u);
    // One left unused for long is let go.
    for (std::uint64_t f = 0; f <= engine::BakedSprites::KEEP_FRAMES + 1; ++f) bakes.NextFrame();
    EXPECT_EQ(bakes.Count(), 0u);
    EXPECT_EQ(bakes.Pixels(), 0);
}

}  // namespace
