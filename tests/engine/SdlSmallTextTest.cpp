// Small texts through the window backend's software renderer: every letter
// keeps its ink, the thin ones (l, i, the stems of n) included, at the
// fractional pixel sizes a scaled canvas gives them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/FontFace.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/TextLayout.h"
#include "engine/backend/sdl/Utf8.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Text.h"
#include "tests/support/BundledFont.h"
#include "tests/support/PixelCamera.h"

namespace {

namespace fs = std::filesystem;
using engine::PixelImage;

constexpr int WIDTH = 240, HEIGHT = 80;
constexpr float BOX_WIDTH = 500, BOX_HEIGHT = 60;
const std::string TEXT = "Clear 2 lines at once 2 times";

struct SdlSmallTextTest : ::testing::Test {
    fs::path resources = fs::temp_directory_path() /
                         ("tessaroo-small-text-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<engine::App> app;
    std::unique_ptr<engine::SdlBackend> window;
    std::unique_ptr<engine::FontFace> face;

    void SetUp() override {
        fs::create_directories(resources / "Fonts");
        fs::copy_file(fs::path(TESSAROO_RESOURCE_DIR) / "Fonts" / "DejaVuSans.ttf",
                      resources / "Fonts" / "DejaVuSans.ttf");
        face = testing_support::LoadBundledFont();
        ASSERT_NE(face, nullptr);
        engine::AppConfig config;
        config.resourceDir = resources;
        config.screenWidth = 1;
        config.screenHeight = 1;
        app = std::make_unique<engine::App>(config);
        window = std::make_unique<engine::SdlBackend>(*app,
                                                      engine::SdlOptions::OffScreen(WIDTH, HEIGHT));
        testing_support::AddPixelCamera(*app, "Camera")->clearColor = {0, 0, 0, 1};
    }
    void TearDown() override {
        window.reset();
        app.reset();
        fs::remove_all(resources);
    }
};

// The ink (white over black) in a rectangle of the frame, rows from the top.
double Ink(const PixelImage& frame, int left, int top, int right, int bottom) {
    double sum = 0;
    for (int y = std::max(0, top); y < std::min(frame.height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(frame.width, right); ++x)
            sum += frame.Pixel(x, y)[0] / 255.0;
    return sum;
}

// A canvas scaled to 0.45, as a 360-wide window draws the 800-wide layout:
// sizes 20 to 24 land on 9 to 10.8 pixels, mostly between whole ones.
TEST_F(SdlSmallTextTest, EachLetterKeepsItsInkAtNineToElevenPixels) {
    constexpr float CANVAS_SCALE = 0.45f;
    engine::Node* canvas = app->SceneRoot().AddChild("Canvas");
    canvas->localPosition = {WIDTH / 2.0f, HEIGHT / 2.0f, 0};
    canvas->localScale = {CANVAS_SCALE, CANVAS_SCALE, 1};
    engine::Node* node = testing_support::AddRect(*canvas, "Line", {0, 0}, {BOX_WIDTH, BOX_HEIGHT});
    auto* text = node->AddComponent<engine::Text>();
    text->text = TEXT;
    text->color = {1, 1, 1, 1};
    text->alignment = engine::TextAlignment::Center;

    for (int fontSize = 20; fontSize <= 24; ++fontSize) {
        const float pixels = fontSize * CANVAS_SCALE;
        SCOPED_TRACE(std::to_string(pixels) + " px");
        text->fontSize = fontSize;
        app->Frame(1.0 / 60);
        window->Present(*app);
        const auto frame = window->ReadFrame();
        ASSERT_TRUE(frame);
        if (const char* keep = std::getenv("TESSAROO_SMALL_TEXT_PNG")) {
            engine::WritePng(std::string(keep) + "-" + std::to_string(fontSize) + ".png", *frame);
        }

        // Where each glyph goes and how much ink its picture holds, from an
        // atlas of the same size laid out in the same box.
        std::vector<char32_t> codepoints;
        for (std::size_t at = 0; at < TEXT.size();)
            codepoints.push_back(engine::NextCodepoint(TEXT, at));
        const auto atlas = face->Bake(static_cast<int>(std::lround(pixels)), codepoints);
        std::vector<engine::GlyphQuad> quads;
        engine::TextBox box{BOX_WIDTH, BOX_HEIGHT,
                            static_cast<float>(fontSize) / atlas->PixelSize(),
                            engine::TextAlignment::Center};
        engine::LayOutText(TEXT, *atlas, face.get(), box, quads);
        std::string letters;
        for (char c : TEXT)
            if (c != ' ') letters += c;
        ASSERT_EQ(quads.size(), letters.size());

        const double boxLeft = WIDTH / 2.0 - BOX_WIDTH * CANVAS_SCALE / 2;
        const double boxTop = HEIGHT / 2.0 - BOX_HEIGHT * CANVAS_SCALE / 2;  // from the top
        double bakedTotal = 0;
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const engine::GlyphQuad& q = quads[i];
            double baked = 0, bakedColumn = 0;
            for (int x = q.x0; x < q.x1; ++x) {
                double column = 0;
                for (int y = q.y0; y < q.y1; ++y)
                    column +=
                        atlas->Coverage()[static_cast<std::size_t>(y) * atlas->Width() + x] / 255.0;
                baked += column;
                bakedColumn = std::max(bakedColumn, column);
            }
            // The glyph's box on screen, a pixel wider each way for the rounding;
            // the neighbours' ink that may come in is small beside a lost stem.
            const int left = static_cast<int>(std::floor(boxLeft + q.left * CANVAS_SCALE)) - 1;
            const int right = static_cast<int>(std::ceil(boxLeft + q.right * CANVAS_SCALE)) + 1;
            const int top =
                static_cast<int>(std::floor(boxTop + (BOX_HEIGHT - q.top) * CANVAS_SCALE)) - 1;
            const int bottom =
                static_cast<int>(std::ceil(boxTop + (BOX_HEIGHT - q.bottom) * CANVAS_SCALE)) + 1;
            const double drawn = Ink(*frame, left, top, right, bottom);
            EXPECT_GE(drawn, 0.85 * baked) << "'" << letters[i] << "' (letter " << i << ")";
            // Its strongest column, the stem of an l or an n, stands as baked, not smeared.
            double column = 0;
            for (int x = left; x < right; ++x)
                column = std::max(column, Ink(*frame, x, top, x + 1, bottom));
            EXPECT_GE(column, 0.8 * bakedColumn) << "'" << letters[i] << "' (letter " << i << ")";
            bakedTotal += baked;
        }
        // No ink outside the letters either: the whole frame holds what the glyphs do.
        EXPECT_NEAR(Ink(*frame, 0, 0, WIDTH, HEIGHT), bakedTotal, 0.1 * bakedTotal);
    }
}

}  // namespace
