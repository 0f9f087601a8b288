// Pictures on disk and the grey look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/backend/sdl/Greyscale.h"
#include "engine/backend/sdl/PngFile.h"

namespace {

namespace fs = std::filesystem;
using engine::PixelImage;

// Writes small pictures as PNG files, reads them back, and checks how pixels and colours turn
// grey. The file tests work in a temporary folder named after the process id, made before each
// test and removed after it, so that runs side by side keep apart. One picture of three by two
// pixels with mixed alpha feeds the round trip, the refused writes and the grey values.
struct SdlImageTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("tessaroo-image-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

PixelImage Checker() {
    PixelImage image;
    image.width = 3;
    image.height = 2;
    // Red, green, blue and alpha for each pixel, row by row. The blue pixel has alpha 0, which
    // would expose a round trip that loses the colour of invisible pixels.
    image.rgba = {255, 0,  0,  255, 0,   255, 0,   128, 0, 0, 255, 0,  //
                  10,  20, 30, 40,  255, 255, 255, 255, 0, 0, 0,   255};
    return image;
}

TEST_F(SdlImageTest, PngRoundTripKeepsEveryPixelAndItsAlpha) {
    const PixelImage written = Checker();
    ASSERT_TRUE(engine::WritePng(dir / "checker.png", written));
    std::string error;
    const auto read = engine::LoadPng(dir / "checker.png", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->width, 3);
    EXPECT_EQ(read->height, 2);
    EXPECT_EQ(read->rgba, written.rgba);
    // The decoder's own buffer, which sprites upload from, holds the same pixels.
    const auto decoded = engine::DecodePng(dir / "checker.png", error);
    ASSERT_TRUE(decoded) << error;
    // The decoder's buffer is a bare pointer, so its size, 3 * 2 * 4 = 24 bytes, is settled before
    // std::equal reads that far.
    ASSERT_EQ(decoded->Bytes(), written.rgba.size());
    EXPECT_TRUE(std::equal(written.rgba.begin(), written.rgba.end(), decoded->rgba.get()));
}

TEST_F(SdlImageTest, MissingAndMalformedFilesAreNamedInTheError) {
    std::string error;
    EXPECT_FALSE(engine::LoadPng(dir / "nowhere.png", error));
    EXPECT_NE(error.find((dir / "nowhere.png").string()), std::string::npos) << error;
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is loaded.
    std::ofstream(dir / "text.png") << "not a picture at all";
    // Emptied so that the first failure's message cannot satisfy the checks below.
    error.clear();
    EXPECT_FALSE(engine::LoadPng(dir / "text.png", error));
    EXPECT_NE(error.find((dir / "text.png").string()), std::string::npos) << error;
    EXPECT_NE(error.find("expected a PNG"), std::string::npos) << error;
}

TEST_F(SdlImageTest, WritingNowhereOrNothingFails) {
    EXPECT_FALSE(engine::WritePng(dir / "no-such-folder" / "x.png", Checker()));
    EXPECT_FALSE(engine::WritePng(dir / "empty.png", PixelImage{}));
    PixelImage short_ = Checker();
    // Leaves 23 bytes where the stated size needs 24.
    short_.rgba.pop_back();
    EXPECT_FALSE(engine::WritePng(dir / "short.png", short_));
}

TEST(SdlGreyscale, BrightnessReplacesColourAndAlphaStays) {
    PixelImage image = Checker();
    engine::MakeGrey(image);
    struct Expected {
        int x, y;
        std::uint8_t grey, alpha;
    };
    // Rec. 601: red is darker than green, blue darkest; white and black stay.
    for (const Expected& e :
         {Expected{0, 0, 76, 255}, Expected{1, 0, 149, 128}, Expected{2, 0, 28, 0},
          Expected{1, 1, 255, 255}, Expected{2, 1, 0, 255}}) {
        const std::uint8_t* p = image.Pixel(e.x, e.y);
        // The greys of pure red, green and blue add up to 253, yet white must give 255: the
        // weighted sum is rounded once, not channel by channel.
        EXPECT_EQ(p[0], e.grey) << e.x << "," << e.y;
        EXPECT_EQ(p[1], e.grey);
        EXPECT_EQ(p[2], e.grey);
        EXPECT_EQ(p[3], e.alpha);
    }
    // Grey twice is grey once.
    PixelImage again = image;
    engine::MakeGrey(again);
    EXPECT_EQ(again.rgba, image.rgba);

    const engine::Color c = engine::GreyColor({1, 0, 0, 0.5f});
    EXPECT_NEAR(c.r, 0.30f, 0.01f);
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(c.g, c.b);
    EXPECT_EQ(c.a, 0.5f);
    EXPECT_NEAR(engine::GreyColor({1, 1, 1, 1}).r, 1, 1e-6f);
}

}  // namespace
