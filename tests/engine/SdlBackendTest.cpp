// The window backend end to end, drawing off screen through SDL's dummy video
// driver (no display needed): frames are read back and their pixels checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioPool.h"
#include "engine/backend/sdl/NoDisplayError.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SpritePreload.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "tests/support/PixelCamera.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::PixelImage;
using engine::Vec2;
using testing_support::AddRect;

constexpr int WIDTH = 200, HEIGHT = 100;
constexpr double STEP = 1.0 / 60;

using Rgb = std::array<int, 3>;

// Keeps focus notices in the order they arrive, so a test can check their number as well as their
// values.
class FocusLog : public engine::Behaviour {
public:
    std::vector<bool> seen;

protected:
    void OnApplicationFocus(bool hasFocus) override { seen.push_back(hasFocus); }
};

// Gives each test its own resource folder, an app on it, a 200 x 100 off-screen window and a
// camera that clears to blue. Blue is therefore what the pixel checks read wherever nothing was
// drawn, unless a test changes the clear colour.
struct SdlBackendTest : ::testing::Test {
    // The process id and the test's name keep tests that run side by side from sharing a folder,
    // which TearDown would delete under the other.
    fs::path resources = fs::temp_directory_path() /
                         ("tessaroo-sdl-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<engine::App> app;
    std::unique_ptr<engine::SdlBackend> window;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        fs::create_directories(resources / "Sprites");
        fs::create_directories(resources / "Fonts");
        fs::copy_file(fs::path(TESSAROO_RESOURCE_DIR) / "Fonts" / "DejaVuSans.ttf",
                      resources / "Fonts" / "DejaVuSans.ttf");
        // Four colours, one a quarter: red top-left, green top-right, blue and white below.
        // (8 x 8: SDL's software renderer misreads some 2 x 2 textures.)
        PixelImage quads;
        quads.width = quads.height = 8;
        const std::uint8_t corners[4][4] = {
            {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Right of the middle adds 1 and below it adds 2: texel (5, 1) takes entry 1,
                // green, and (5, 6) takes entry 3, white.
                const auto* c = corners[(x >= 4) + 2 * (y >= 4)];
                quads.rgba.insert(quads.rgba.end(), c, c + 4);
            }
        }
        ASSERT_TRUE(engine::WritePng(resources / "Sprites" / "quads.png", quads));
        engine::AppConfig config;
        config.resourceDir = resources;
        config.screenWidth = 1;  // the window sets the real size
        config.screenHeight = 1;
        app = std::make_unique<engine::App>(config);
        window = Open(false);
        camera = testing_support::AddPixelCamera(*app, "Camera");
        camera->clearColor = {0, 0, 1, 1};
    }
    // The window goes first because closing it still acts on the app, as when it gives the mixing
    // of sound back to the audio pool. The folder goes last, after everything that reads from it.
    void TearDown() override {
        window.reset();
        app.reset();
        fs::remove_all(resources);
    }

    // Opens an off-screen window on the fixture's app. Assigning the result to window builds the
    // new backend before the old one is destroyed, so tests that need the old one gone call
    // window.reset() first.
    std::unique_ptr<engine::SdlBackend> Open(bool virtualClock, const std::string& audio = "none",
                                             int width = WIDTH, int height = HEIGHT) {
        engine::SdlOptions options = engine::SdlOptions::OffScreen(width, height);
        options.audioDriver = audio;
        options.virtualClock = virtualClock;
        return std::make_unique<engine::SdlBackend>(*app, options);
    }

    // Adds a rectangle under the scene root, with its centre in screen pixels counted from the
    // bottom-left. Without a sprite it is drawn in plain colour; with one, the colour tints the
    // picture.
    engine::Image* Quad(const std::string& name, Vec2 centre, Vec2 size, Color color,
                        const std::string& sprite = "") {
        engine::Node* node = AddRect(app->SceneRoot(), name, centre, size);
        auto* image = node->AddComponent<engine::Image>();
        image->color = color;
        image->sprite = sprite;
        return image;
    }

    // Runs one whole step: the app updates, the window draws the result, and the pixels are read
    // back. Each call moves game time on by a sixtieth of a second, which matters to tests that
    // time something. The check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    PixelImage Show() {
        app->Frame(STEP);
        window->Present(*app);
        auto frame = window->ReadFrame();
        EXPECT_TRUE(frame);
        return frame ? *frame : PixelImage{};
    }
};

// A pixel counted from the top-left, as a screenshot shows it.
Rgb At(const PixelImage& image, int x, int y) {
    const std::uint8_t* p = image.Pixel(x, y);
    return {p[0], p[1], p[2]};
}

// The colour is taken as variable arguments because its commas would otherwise split it into
// several parameters. Each channel may be off by 3, which leaves room for rounding in blending and
// scaling. The image expression is evaluated once, so a call such as *window->ReadFrame() can be
// passed.
#define EXPECT_RGB(image, x, y, ...)                                                    \
    do {                                                                                \
        const Rgb actual = At(image, x, y), wanted = Rgb{__VA_ARGS__};                  \
        for (int k = 0; k < 3; ++k)                                                     \
            EXPECT_NEAR(actual[k], wanted[k], 3) << "pixel (" << x << ", " << y << ")"; \
    } while (0)

TEST_F(SdlBackendTest, TheWindowSizesTheScreenAndTheCameraClearsIt) {
    // The app was configured as 1 x 1, so these sizes can only have come from the window.
    EXPECT_EQ(app->ScreenWidth(), WIDTH);
    EXPECT_EQ(app->ScreenHeight(), HEIGHT);
    EXPECT_EQ(window->VideoDriver(), "dummy");
    const PixelImage frame = Show();
    ASSERT_EQ(frame.width, WIDTH);
    ASSERT_EQ(frame.height, HEIGHT);
    EXPECT_RGB(frame, 0, 0, 0, 0, 255);
    EXPECT_RGB(frame, WIDTH - 1, HEIGHT - 1, 0, 0, 255);
}

TEST_F(SdlBackendTest, PlainQuadsLandWhereTheScreenSaysWithYUp) {
    // 20 x 20 around (50, 25): 25 pixels up from the bottom is row 75 from the top.
    Quad("Red", {50, 25}, {20, 20}, {1, 0, 0, 1});
    const PixelImage frame = Show();
    EXPECT_RGB(frame, 50, 75, 255, 0, 0);
    // The square covers columns 40 to 59 and rows 65 to 84. This point and the next lie just
    // inside opposite corners; columns 38 and row 87 below lie just outside.
    EXPECT_RGB(frame, 41, 66, 255, 0, 0);
    EXPECT_RGB(frame, 58, 83, 255, 0, 0);
    EXPECT_RGB(frame, 50, 25, 0, 0, 255);  // mirrored: nothing there
    EXPECT_RGB(frame, 38, 75, 0, 0, 255);
    EXPECT_RGB(frame, 50, 87, 0, 0, 255);
}

TEST_F(SdlBackendTest, EdgeShadesPaintWhatFourPlainRectanglesOverThePictureWould) {
    // A cell's bevel, at a place and size off whole pixels, faded a little,
    // upright and grown as a raised cell's picture is (the shades stay put).
    using Side = engine::EdgeShades::Side;
    const Color looks[] = {{0.23f, 0.14f, 0.06f, 0.25f},
                           {0.95f, 0.82f, 0.63f, 0.125f},
                           {0.88f, 0.7f, 0.49f, 0.5f},
                           {0.23f, 0.14f, 0.06f, 0.19f}};
    const float side = 37.3f, width = 3.1f;
    // Counts the channel values that differ by more than one level, so that a rounding difference
    // between two ways of drawing the same thing is not held against them.
    const auto differences = [](const PixelImage& a, const PixelImage& b) {
        EXPECT_EQ(a.rgba.size(), b.rgba.size());
        int differ = 0;
        for (std::size_t k = 0; k < a.rgba.size() && k < b.rgba.size(); ++k) {
            differ += std::abs(a.rgba[k] - b.rgba[k]) > 1;
        }
        return differ;
    };
    // The cell is built anew for each size and destroyed at the end of the pass, so the second
    // bare frame holds nothing of the first.
    for (const float grown : {1.0f, 1.1f}) {
        SCOPED_TRACE(grown);
        engine::Node* cell = AddRect(app->SceneRoot(), "Cell", {71.37f, 48.6f}, {});
        cell->alpha = 0.9f;
        engine::Node* picture = AddRect(*cell, "Picture", {}, {side, side});
        picture->localScale = {grown, grown, 1};
        auto* image = picture->AddComponent<engine::Image>();
        image->sprite = "Sprites/quads";
        const PixelImage bare = Show();
        for (int i = 0; i < 4; ++i) {
            image->edges.Set(static_cast<Side>(i), looks[i], width, side);
        }
        const PixelImage edged = Show();
        // Without this check, shades that drew nothing could be compared only with the strips;
        // here they have to change more than 120 channel values of the bare picture.
        EXPECT_GT(differences(bare, edged), 4 * 30) << "the shades show";
        // The shades are taken off before the strips go on, or the edges would be darkened twice.
        image->edges = {};
        // The way a cell drew them before: four nodes of plain colour.
        const float in = side / 2 - width / 2;
        // The centres lie 37.3 / 2 - 3.1 / 2 = 17.1 from the middle, which puts each strip's outer
        // side at 18.65, flush with the picture at its normal size. The strips hang from the cell
        // and not from the picture, so growing the picture to 1.1 leaves them in place.
        const struct {
            Vec2 centre, size;
        } strips[] = {{{0, -in}, {side, width}},
                      {{0, in}, {side, width}},
                      {{-in, 0}, {width, side}},
                      {{in, 0}, {width, side}}};
        // The strips overlap at the corners, where two half-clear colours blend and their order
        // shows. They are added in the order of the sides above, since later items draw on top.
        for (int i = 0; i < 4; ++i) {
            AddRect(*cell, "Strip", strips[i].centre, strips[i].size)
                ->AddComponent<engine::Image>()
                ->color = looks[i];
        }
        EXPECT_EQ(differences(edged, Show()), 0);
        cell->Destroy();
    }
}

TEST_F(SdlBackendTest, AMovedQuadRedrawsOnlyWhereItWasAndIsWithWhatLiesUnder) {
    Quad("Under", {100, 50}, {120, 60}, {0, 1, 0, 1});
    engine::Image* moving = Quad("Moving", {60, 50}, {20, 20}, {1, 0, 0, 1});
    PixelImage frame = Show();
    // An empty result stands for a frame drawn whole; a rectangle is the part that was redrawn.
    EXPECT_FALSE(window->LastDamage()) << "the first frame is drawn whole";
    EXPECT_RGB(frame, 60, 50, 255, 0, 0);

    moving->GetNode()->localPosition = {140, 50, 0};
    frame = Show();
    ASSERT_TRUE(window->LastDamage());
    const engine::Rect area = *window->LastDamage();
    // The quad was 20 wide at 60 and is now at 140, so the area has to reach from 50 to 150. At
    // about 100 x 20 pixels that is far below the limit of half the screen.
    EXPECT_LE(area.x, 50);
    EXPECT_GE(area.x + area.w, 150);
    EXPECT_LT(area.w * area.h, WIDTH * HEIGHT / 2) << "only the two places the quad was and is";
    EXPECT_RGB(frame, 60, 50, 0, 255, 0);   // what lay under it shows again
    EXPECT_RGB(frame, 140, 50, 255, 0, 0);  // and it is where it went
    EXPECT_RGB(frame, 10, 10, 0, 0, 255);   // the rest is as it was
    EXPECT_RGB(frame, 100, 75, 0, 255, 0);

    // An item more redraws only where it is.
    Quad("New", {20, 20}, {10, 10}, {1, 1, 1, 1});
    frame = Show();
    ASSERT_TRUE(window->LastDamage());
    // The new quad covers 10 x 10 pixels; the limit of 400 leaves room for a margin around it but
    // not for the other quads.
    EXPECT_LT(window->LastDamage()->w * window->LastDamage()->h, 20 * 20);
    EXPECT_RGB(frame, 20, 80, 255, 255, 255);
    EXPECT_RGB(frame, 140, 50, 255, 0, 0);
}

TEST_F(SdlBackendTest, AlphaBlendsAndLaterItemsDrawOnTop) {
    Quad("Under", {100, 50}, {100, 60}, {1, 0, 0, 1});
    Quad("Over", {100, 50}, {40, 20}, {1, 1, 1, 0.5f});
    const PixelImage frame = Show();
    // Half-clear white over red leaves red at 255 and lifts green and blue to 0.5 x 255, about
    // 128. The next point lies left of the upper quad, which spans columns 80 to 120.
    EXPECT_RGB(frame, 100, 50, 255, 128, 128);
    EXPECT_RGB(frame, 60, 50, 255, 0, 0);
}

TEST_F(SdlBackendTest, SpritesAreUprightAndTheirGreyLookIsGrey) {
    Quad("Sprite", {50, 50}, {80, 80}, {1, 1, 1, 1}, "Sprites/quads");
    engine::Image* grey = Quad("Grey", {150, 50}, {80, 80}, {1, 1, 1, 1}, "Sprites/quads");
    grey->grey = true;
    const PixelImage frame = Show();
    // Corners well inside each quarter, away from the smoothing between them.
    EXPECT_RGB(frame, 15, 15, 255, 0, 0);
    EXPECT_RGB(frame, 85, 15, 0, 255, 0);
    EXPECT_RGB(frame, 15, 85, 0, 0, 255);
    EXPECT_RGB(frame, 85, 85, 255, 255, 255);
    // Grey is a weighted sum, not an average: red, green and blue give three different levels,
    // where a plain average would give 85 for each. White keeps its 255.
    EXPECT_RGB(frame, 115, 15, 76, 76, 76);
    EXPECT_RGB(frame, 185, 15, 149, 149, 149);
    EXPECT_RGB(frame, 115, 85, 28, 28, 28);
    EXPECT_RGB(frame, 185, 85, 255, 255, 255);
}

TEST_F(SdlBackendTest, TintAndPreserveAspectApplyToSprites) {
    engine::Image* tinted =
        Quad("Tinted", {50, 50}, {80, 80}, {0.5f, 0.5f, 0.5f, 1}, "Sprites/quads");
    (void)tinted;
    engine::Image* fitted = Quad("Fitted", {150, 50}, {80, 40}, {1, 1, 1, 1}, "Sprites/quads");
    fitted->preserveAspect = true;
    const PixelImage frame = Show();
    // The tint multiplies the picture's colours, so the white quarter comes out at 0.5 x 255,
    // about 128.
    EXPECT_RGB(frame, 85, 85, 128, 128, 128);
    // A square sprite in an 80 x 40 box: 40 x 40 in its middle, clear either side.
    EXPECT_RGB(frame, 120, 50, 0, 0, 255);
    EXPECT_RGB(frame, 180, 50, 0, 0, 255);
    // The fitted picture spans columns 130 to 170 and rows 30 to 70. These two points lie 4 pixels
    // inside opposite corners, which shows that the whole picture was scaled down and not cut.
    EXPECT_RGB(frame, 134, 34, 255, 0, 0);
    EXPECT_RGB(frame, 166, 66, 255, 255, 255);
}

TEST_F(SdlBackendTest, TheFirstFrameDrawsAPreloadedSpriteFromItsDecode) {
    const fs::path file = resources / "Sprites" / "quads.png";
    auto& preload = app->Extension<engine::SpritePreload>();
    // The preload is keyed by the full file path with its extension, while the image names its
    // sprite without one; the two have to meet at the same file. A decode can be taken once, so
    // finding none after the frame shows that drawing used it.
    preload.Start({file});
    Quad("Sprite", {50, 50}, {80, 80}, {1, 1, 1, 1}, "Sprites/quads");
    const PixelImage frame = Show();
    EXPECT_RGB(frame, 15, 15, 255, 0, 0);
    EXPECT_RGB(frame, 85, 85, 255, 255, 255);
    EXPECT_FALSE(preload.Take(file))
        << "the frame decoded the picture itself rather than take the preloaded one";
}

TEST_F(SdlBackendTest, MissingSpriteIsReportedOnceAndDrawnPlain) {
    Quad("Lost", {50, 50}, {40, 40}, {0, 1, 0, 1}, "Sprites/nowhere");
    ::testing::internal::CaptureStderr();
    // Two frames are drawn and a third is updated while stderr is captured, so a warning repeated
    // per frame would be seen twice.
    const PixelImage first = Show();
    Show();
    app->Frame(STEP);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_RGB(first, 50, 50, 0, 255, 0);
    const std::string path = (resources / "Sprites" / "nowhere").string();
    const auto at = err.find(path);
    EXPECT_NE(at, std::string::npos) << err;
    // The second search starts one character past the first match. Had there been no match, the
    // start would wrap round to 0 and the search would simply find nothing again.
    EXPECT_EQ(err.find(path, at + 1), std::string::npos) << "reported more than once:\n" << err;
}

TEST_F(SdlBackendTest, FillAmountShowsPartOfTheImage) {
    engine::Image* bar = Quad("Bar", {100, 50}, {100, 20}, {1, 0, 0, 1});
    bar->fillAmount = 0.25f;
    engine::Image* dial = Quad("Dial", {30, 50}, {40, 40}, {0, 1, 0, 1});
    dial->fillMethod = engine::FillMethod::Radial360;
    dial->fillAmount = 0.5f;
    dial->fillOrigin = 2;  // from the top, clockwise: the right half
    const PixelImage frame = Show();
    // The bar runs from column 50 to 150, and a quarter of it ends at 75: columns 55 and 70 are
    // filled, 80 is not.
    EXPECT_RGB(frame, 55, 50, 255, 0, 0);
    EXPECT_RGB(frame, 70, 50, 255, 0, 0);
    EXPECT_RGB(frame, 80, 50, 0, 0, 255);
    EXPECT_RGB(frame, 140, 50, 0, 0, 255);
    // The dial's middle is column 30, so column 40 lies in the filled half and column 20 in the
    // empty one.
    EXPECT_RGB(frame, 40, 40, 0, 255, 0);
    EXPECT_RGB(frame, 20, 40, 0, 0, 255);
}

// SDL's software renderer counts a triangle's texels in 32-bit integers; a
// sprite near a thousand pixels across from a picture of 704 (the board at
// 1080 x 1920) once showed a shifted copy of itself over its lower-right half.
TEST_F(SdlBackendTest, ALargeSpriteShowsEachPartOfItsPictureWhereItBelongs) {
    constexpr int SIDE = 704, SCREEN = 1000, SHOWN = 960;
    PixelImage ramp;
    ramp.width = ramp.height = SIDE;
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            // Red grows with x and green with y, from 0 at the first texel to 255 at the last, so
            // a pixel's colour tells which part of the picture it shows. A shifted copy would then
            // read wrong even where it looks smooth.
            const auto r = static_cast<std::uint8_t>(x * 255 / (SIDE - 1));
            const auto g = static_cast<std::uint8_t>(y * 255 / (SIDE - 1));
            ramp.rgba.insert(ramp.rgba.end(), {r, g, 128, 255});
        }
    }
    ASSERT_TRUE(engine::WritePng(resources / "Sprites" / "ramp.png", ramp));
    window.reset();
    window = Open(false, "none", SCREEN, SCREEN);
    // The camera was set up for the 200 x 100 window and has to be moved to the middle of the new
    // one. Its size is half the screen's height, which keeps one unit to one pixel.
    camera->GetNode()->localPosition = {SCREEN / 2.0f, SCREEN / 2.0f, 10};
    camera->orthographicSize = SCREEN / 2.0f;
    Quad("Board", {SCREEN / 2.0f, SCREEN / 2.0f}, {SHOWN, SHOWN}, {1, 1, 1, 1}, "Sprites/ramp");
    const PixelImage frame = Show();
    ASSERT_EQ(frame.width, SCREEN);
    const int edge = (SCREEN - SHOWN) / 2;
    // Both halves of the quad, near its corners, its middle and across its diagonal.
    for (const auto& [x, y] : {std::pair{60, 60},
                               {940, 60},
                               {60, 940},
                               {940, 940},
                               {500, 500},
                               {700, 320},
                               {720, 300},
                               {300, 700},
                               {980 - 1, 980 - 1}}) {
        // Works back from a screen pixel to the ramp's colour there. The 0.5 aims at the pixel's
        // middle: column 60 lies 40.5 of 960 pixels into the sprite, so about 10.8 is expected.
        const auto wanted = [&](int at) { return (at - edge + 0.5) / SHOWN * 255; };
        const Rgb actual = At(frame, x, y);
        EXPECT_NEAR(actual[0], wanted(x), 3) << "pixel (" << x << ", " << y << ")";
        EXPECT_NEAR(actual[1], wanted(y), 3) << "pixel (" << x << ", " << y << ")";
    }
}

// A nine-slice sprite keeps its corners and edges as wide as its border
// whatever its size, where a stretched one would widen them with the rectangle.
TEST_F(SdlBackendTest, ASlicedSpriteKeepsItsBorderAndStretchesItsMiddle) {
    // 32 x 32: an 8-texel border, its corners blue, its edges red, its middle green.
    PixelImage framed;
    framed.width = framed.height = 32;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Counts in how many directions the texel lies in the border: 0 is the middle, 1 an
            // edge and 2 a corner, which is also its place in the colour table below.
            const int edges = (x < 8 || x >= 24) + (y < 8 || y >= 24);
            const std::uint8_t c[3][4] = {{0, 255, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}};
            framed.rgba.insert(framed.rgba.end(), c[edges], c[edges] + 4);
        }
    }
    ASSERT_TRUE(engine::WritePng(resources / "Sprites" / "framed.png", framed));
    // 160 x 80 from (20, 10) to (180, 90), the border drawn 8 pixels wide; and
    // one drawn at twice the scale beside nothing, to the same rectangle's left edge.
    engine::Image* panel = Quad("Panel", {100, 50}, {160, 80}, {1, 1, 1, 1}, "Sprites/framed");
    // The border widths are in texels and are drawn one to one at the default scale. Stretched
    // with the picture, the left border would be five times as wide and reach column 60; sliced,
    // it ends at column 28.
    panel->slice = {8, 8, 8, 8};
    PixelImage frame = Show();
    EXPECT_RGB(frame, 23, 13, 0, 0, 255);   // a corner
    EXPECT_RGB(frame, 176, 86, 0, 0, 255);  // the opposite corner
    EXPECT_RGB(frame, 100, 13, 255, 0, 0);  // the top edge, stretched along
    EXPECT_RGB(frame, 23, 50, 255, 0, 0);   // the left edge
    EXPECT_RGB(frame, 32, 50, 0, 255, 0);   // stretched whole, this would still be edge
    EXPECT_RGB(frame, 100, 22, 0, 255, 0);
    EXPECT_RGB(frame, 167, 77, 0, 255, 0);

    panel->sliceScale = 2;  // a picture painted at half the size it is shown
    frame = Show();
    // The border is now 16 pixels wide, so the corner reaches column 36 and row 26. Both would be
    // past it at the former scale, and column 40 is already in the middle.
    EXPECT_RGB(frame, 33, 23, 0, 0, 255);
    EXPECT_RGB(frame, 100, 23, 255, 0, 0);
    EXPECT_RGB(frame, 40, 50, 0, 255, 0);
}

TEST_F(SdlBackendTest, RotatedQuadsTurnAboutTheirPivot) {
    engine::Image* bar = Quad("Bar", {100, 50}, {80, 10}, {1, 1, 0, 1});
    bar->GetNode()->localEulerAngles.z = 90;
    const PixelImage frame = Show();
    // Turned by 90 degrees, the 80 x 10 bar stands from row 10 to row 90 around column 100. The
    // last two points lie within the bar as it was before turning and have to be clear.
    EXPECT_RGB(frame, 100, 20, 255, 255, 0);
    EXPECT_RGB(frame, 100, 80, 255, 255, 0);
    EXPECT_RGB(frame, 70, 50, 0, 0, 255);
    EXPECT_RGB(frame, 130, 50, 0, 0, 255);
}

TEST_F(SdlBackendTest, EachCameraClearsAndClipsToItsViewport) {
    engine::Node* overlayNode = app->SceneRoot().AddChild("Overlay");
    overlayNode->localPosition = {WIDTH / 2.0f, HEIGHT / 2.0f, 10};
    overlayNode->layer = 5;
    auto* overlay = overlayNode->AddComponent<engine::Camera>();
    overlay->orthographicSize = HEIGHT / 2.0f;
    overlay->depth = 1;
    // Given as fractions of the screen: this is the right half, columns 100 to 199, at full
    // height.
    overlay->viewport = {0.5f, 0, 0.5f, 1};
    overlay->clearColor = {0, 1, 0, 1};
    // Each bit of the mask admits one layer. The overlay sees layer 5 alone and the first camera
    // layer 0 alone, so neither draws the other's quads.
    overlay->cullingMask = 1u << 5;
    camera->cullingMask = 1u;
    // The overlay camera draws a quad wider than its viewport; it is cut at the viewport's edge.
    engine::Image* wide = Quad("Wide", {WIDTH / 2.0f, HEIGHT / 2.0f}, {400, 20}, {1, 0, 0, 1});
    wide->GetNode()->layer = 5;
    const PixelImage frame = Show();
    EXPECT_RGB(frame, 20, 20, 0, 0, 255);  // the left half is the first camera's
    EXPECT_RGB(frame, 180, 20, 0, 255, 0);
    EXPECT_RGB(frame, 150, 50, 255, 0, 0);
    // The quad is 400 pixels wide about the viewport's middle at column 150, so without the cut it
    // would cover this point as well.
    EXPECT_RGB(frame, 50, 50, 0, 0, 255);
}

TEST_F(SdlBackendTest, TextIsDrawnInsideItsBoxAndAligned) {
    // White text on black lets the red channel alone tell ink from background. The threshold of
    // 128 leaves out the faint pixels at the smoothed edges of the letters.
    camera->clearColor = {0, 0, 0, 1};
    engine::Node* node = AddRect(app->SceneRoot(), "Label", {100, 50}, {180, 40});
    auto* text = node->AddComponent<engine::Text>();
    text->text = "Hello";
    text->fontSize = 24;
    text->color = {1, 1, 1, 1};
    text->alignment = engine::TextAlignment::Left;
    PixelImage frame = Show();
    // The bounds start out the wrong way round, so the first lit pixel sets all four.
    int lit = 0, minX = WIDTH, maxX = 0, minY = HEIGHT, maxY = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            if (At(frame, x, y)[0] < 128) continue;
            ++lit;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    EXPECT_GT(lit, 100);
    // Left-aligned in the box from x 10 to 190, vertically about the middle.
    EXPECT_GE(minX, 10);
    // Up to 4 pixels are allowed for the blank space a font puts before a letter.
    EXPECT_LE(minX, 14);
    // The box's middle is at column 100; centred text would reach past it.
    EXPECT_LT(maxX, 90);
    EXPECT_GE(minY, 30);
    EXPECT_LE(maxY, 70);
    EXPECT_NEAR((minY + maxY) / 2.0, 50, 3);

    text->alignment = engine::TextAlignment::Right;
    frame = Show();
    int rightmost = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            if (At(frame, x, y)[0] >= 128) rightmost = std::max(rightmost, x);
    EXPECT_LE(rightmost, 190);
    EXPECT_GE(rightmost, 185);
}

TEST_F(SdlBackendTest, UnchangedFramesAreNotDrawnAndTheLoopGoesIdle) {
    engine::Image* box = Quad("Box", {50, 50}, {20, 20}, {1, 0, 0, 1});
    app->Frame(STEP);
    window->Present(*app);
    // Taken after the first frame has been drawn, so the comparisons below count only frames drawn
    // since.
    const int drawn = window->DrawnFrames();
    for (int i = 0; i < engine::FramePacer::QUIET_FRAMES_BEFORE_IDLE; ++i) {
        // The loop keeps a fixed order: Pump takes in events, NextStep gives the length of the
        // step, Frame updates the app and Present draws if something changed.
        ASSERT_TRUE(window->Pump(*app));
        app->Frame(window->NextStep(*app));
        window->Present(*app);
    }
    EXPECT_EQ(window->DrawnFrames(), drawn);
    EXPECT_TRUE(window->Idle());
    // The kept frame still reads back as what is on screen.
    EXPECT_RGB(*window->ReadFrame(), 50, 50, 255, 0, 0);

    // Idle with nothing pending, the loop would sleep until an event; a change
    // made outside the frames says so.
    box->color = {0, 1, 0, 1};
    app->RequestFrame();
    ASSERT_TRUE(window->Pump(*app));
    app->Frame(window->NextStep(*app));
    window->Present(*app);
    EXPECT_EQ(window->DrawnFrames(), drawn + 1);
    // One changed frame is enough to end the idle state; the loop would need a new run of quiet
    // frames to return to it.
    EXPECT_FALSE(window->Idle());
    EXPECT_RGB(*window->ReadFrame(), 50, 50, 0, 255, 0);
}

TEST_F(SdlBackendTest, RealTimeStepsAreMeasuredAndClamped) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(window->Pump(*app));
        const double step = window->NextStep(*app);
        EXPECT_GT(step, 0);
        // The upper limit keeps a long pause between frames from reaching the game as one large
        // jump in time.
        EXPECT_LE(step, engine::FramePacer::MAX_STEP_SECONDS);
        // Asking again does not measure again.
        EXPECT_EQ(window->NextStep(*app), step);
        app->Frame(step);
        window->Present(*app);
    }
}

TEST_F(SdlBackendTest, MouseEventsReachTheAppAsScreenPoints) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 30;
    down.button.y = 80;
    // The event goes through SDL's own queue, so Pump meets it as it would a real click. It has to
    // be pushed before Pump, and the app shows it after the frame that follows.
    SDL_PushEvent(&down);
    ASSERT_TRUE(window->Pump(*app));
    app->Frame(window->NextStep(*app));
    EXPECT_TRUE(app->Input().IsPointerDown());
    // SDL counts rows from the top and the app from the bottom: 100 - 80 = 20.
    EXPECT_EQ(app->Input().PointerPosition(), (Vec2{30, 20}));
}

TEST_F(SdlBackendTest, QuitIsAFocusLossThenTheEnd) {
    auto* log = app->SceneRoot().AddChild("Log")->AddComponent<FocusLog>();
    app->Frame(STEP);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    ASSERT_TRUE(window->Pump(*app));  // this frame still runs, to deliver the focus loss
    app->Frame(window->NextStep(*app));
    window->Present(*app);
    // Exactly one notice, a loss: a second one or a regained focus would make the list differ.
    EXPECT_EQ(log->seen, std::vector<bool>{false});
    EXPECT_FALSE(window->Pump(*app));
    // Asked again, the answer stays the same: a window that has ended does not start again.
    EXPECT_FALSE(window->Pump(*app));

    // RequestQuit ends the same way.
    window = Open(false);
    window->RequestQuit();
    // As with the event, the first Pump still allows a last frame and the second one ends the
    // loop.
    EXPECT_TRUE(window->Pump(*app));
    app->Frame(window->NextStep(*app));
    EXPECT_FALSE(window->Pump(*app));
}

TEST_F(SdlBackendTest, ScriptsRunOnFixedStepsAndIgnoreTheWindowsInput) {
    window = Open(true);
    Quad("Box", {50, 50}, {20, 20}, {1, 0, 0, 1});
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&down);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(window->Pump(*app));
        // On the virtual clock the step does not depend on how fast the test runs, which lets a
        // script give the same result each time.
        EXPECT_DOUBLE_EQ(window->NextStep(*app), STEP);
        app->Frame(window->NextStep(*app));
        window->Present(*app);
    }
    EXPECT_FALSE(app->Input().IsPointerDown());
    // On the real clock the two unchanged frames would have been skipped, as the idle test shows.
    EXPECT_EQ(window->DrawnFrames(), 3);  // every frame, changed or not
    EXPECT_FALSE(window->AudioOpen());
}

TEST_F(SdlBackendTest, ScreenshotWritesTheFrameAsPng) {
    // This has to come before the first Present, while there is no frame to save.
    EXPECT_FALSE(window->SaveScreenshot(*app, resources / "none.png"));  // nothing drawn yet
    Quad("Red", {50, 25}, {20, 20}, {1, 0, 0, 1});
    app->Frame(STEP);
    window->Present(*app);
    ASSERT_TRUE(window->SaveScreenshot(*app, resources / "shot.png"));
    std::string error;
    // Read back from disk, so that the size, the colours and the row order of the written file are
    // checked and not those of the frame in memory.
    const auto shot = engine::LoadPng(resources / "shot.png", error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->width, WIDTH);
    EXPECT_EQ(shot->height, HEIGHT);
    EXPECT_RGB(*shot, 50, 75, 255, 0, 0);
    EXPECT_RGB(*shot, 150, 50, 0, 0, 255);
    EXPECT_EQ(shot->Pixel(0, 0)[3], 255);
    ::testing::internal::CaptureStderr();
    // The folder does not exist. The failure comes back as false with a message on stderr that
    // names the path, not as an exception.
    EXPECT_FALSE(window->SaveScreenshot(*app, resources / "no-folder" / "shot.png"));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("no-folder"), std::string::npos);
}

// A clip of silence long enough to outlast the test.
std::shared_ptr<const engine::AudioClip> LongClip(int rate = 44100, double seconds = 30) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->sampleRate = rate;
    clip->channels = 1;
    // With one channel there is one sample per frame, so the length is rate x seconds: half a
    // second at 44100 Hz takes 22050 samples.
    clip->samples.assign(static_cast<std::size_t>(rate * seconds), 0);
    return clip;
}

TEST_F(SdlBackendTest, TheSoundDeviceOpensAfterTheFirstFrameAndPlaysWhatWasAskedBefore) {
    window.reset();
    // SDL's dummy audio driver takes sound without any hardware, so the test runs on machines that
    // have none.
    window = Open(false, "dummy");
    EXPECT_FALSE(window->AudioOpen()) << "the first frame does not wait for the device";
    engine::AudioPool& pool = app->Audio();
    // Both sounds start before there is a device. The first is a 30 s clip that cannot end during
    // the test; the second lasts 0.5 s and keeps playing only because it loops.
    const int early = pool.Play(LongClip(), 1, false);
    const int loop = pool.Play(LongClip(44100, 0.5), 1, true);
    app->Frame(STEP);  // on the game clock until the device opens
    EXPECT_FALSE(pool.DeviceMixing());
    window->Present(*app);
    ASSERT_TRUE(window->AudioOpen());
    EXPECT_TRUE(pool.DeviceMixing());
    const engine::SdlAudioDevice* device = window->AudioDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_GT(device->Rate(), 0);
    // Multiplied out to avoid an integer division: frames / rate may be at most the longest buffer
    // in milliseconds / 1000.
    EXPECT_LE(device->BufferFrames() * 1000,
              device->Rate() * engine::SdlAudioDevice::LONGEST_BUFFER_MS)
        << "a tap waits at most one buffer to be mixed";
    EXPECT_EQ(device->BufferFrames(), engine::SdlAudioDevice::BufferFramesFor(device->Rate()))
        << "SDL kept the size asked for: one it rounds up overruns its own buffer";
    // The device's thread takes both sounds on from where they were.
    for (int i = 0; i < 200 && pool.Stats().samples == 0; ++i) SDL_Delay(5);
    // Mixing happens on the device's own thread, so the loop above waits for it, for 200 turns of
    // 5 ms or about a second, and this line fails if nothing was mixed by then.
    EXPECT_GT(pool.Stats().samples, 0u);
    EXPECT_TRUE(pool.IsPlaying(early));
    EXPECT_TRUE(pool.IsPlaying(loop));
    window.reset();
    // Once the window is gone the pool may no longer count on the device, although the app lives
    // on.
    EXPECT_FALSE(pool.DeviceMixing());
}

TEST_F(SdlBackendTest, WithoutASoundDeviceTheGamePlaysSilentlyOnItsClock) {
    window.reset();
    window = Open(false, "no-such-driver");
    ::testing::internal::CaptureStderr();
    // The device is opened while the first frame is presented, so stderr has to be captured before
    // this call and not before Open.
    Show();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("no sound device"), std::string::npos);
    EXPECT_FALSE(window->AudioOpen());
    EXPECT_EQ(window->AudioDevice(), nullptr);
    engine::AudioPool& pool = app->Audio();
    EXPECT_FALSE(pool.DeviceMixing());
    const int source = pool.Play(LongClip(44100, 0.1));
    // Ten frames make about 0.17 s of game time, more than the clip's 0.1 s, which is over after
    // six. The pool can end the sound without a device because the game clock moves it on.
    for (int i = 0; i < 10; ++i) Show();
    EXPECT_FALSE(pool.IsPlaying(source)) << "ended after 0.1 s of game time";
}

TEST(SdlAudioDeviceTest, BuffersLastNoLongerThanATapMayWait) {
    for (int rate : {8000, 22050, 44100, 48000, 96000}) {
        const int frames = engine::SdlAudioDevice::BufferFramesFor(rate);
        EXPECT_LE(frames * 1000, rate * engine::SdlAudioDevice::LONGEST_BUFFER_MS) << rate;
        // Together with the line above, this pins the size down from both sides: it fits within
        // the limit, and twice as much would not. The result is thus the largest power of two
        // allowed.
        EXPECT_GT(frames * 2000, rate * engine::SdlAudioDevice::LONGEST_BUFFER_MS) << rate;
        // A power of two has a single bit set, which subtracting 1 clears: 2048 & 2047 is 0, while
        // 3000 & 2999 is not.
        EXPECT_EQ(frames & (frames - 1), 0) << rate << ": " << frames << " is no power of two";
    }
    // 2048 frames last about 43 ms at this rate and 46 ms at 44100 Hz; the next power of two would
    // last 85 ms or more.
    EXPECT_EQ(engine::SdlAudioDevice::BufferFramesFor(48000), 2048);
    EXPECT_EQ(engine::SdlAudioDevice::BufferFramesFor(44100), 2048);
}

TEST(SdlBackendDisplay, NoUsableDisplayIsAnError) {
    engine::App app(engine::AppConfig{});
    engine::SdlOptions options;
    options.videoDriver = "no-such-driver";
    try {
        engine::SdlBackend window(app, options);
        // Reached only if the constructor did not throw. An error of another type is not caught
        // below and fails the test as well.
        FAIL() << "opened a window without a display";
    } catch (const engine::NoDisplayError& e) {
        EXPECT_NE(std::string(e.what()).find("no display"), std::string::npos) << e.what();
    }
}

}  // namespace
