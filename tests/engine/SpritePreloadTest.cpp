// Pictures decoded ahead on other threads, handed out once each.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/sdl/PngFile.h"
#include "engine/backend/sdl/SpritePreload.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::PixelImage;
using engine::SpritePreload;

// A picture whose pixels say which one it is.
PixelImage Numbered(int n) {
    PixelImage image;
    // The width differs for each n, red carries n (at most 160 for n = 4, which still fits a byte)
    // and green counts the pixels, so a mixed-up file or misplaced pixels would show in the
    // comparison.
    image.width = 4 + n;
    image.height = 3;
    for (int i = 0; i < image.width * image.height; ++i) {
        image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(n * 40),
                                             static_cast<std::uint8_t>(i), 7, 255});
    }
    return image;
}

struct SpritePreloadTest : ::testing::Test {
    testsupport::TempFolder folder{"preload"};
    // Index n holds the picture Numbered(n); the tests rely on this to know what each path should
    // give.
    std::vector<fs::path> files;

    void SetUp() override {
        for (int n = 0; n < 5; ++n) {
            files.push_back(folder.Path() / ("p" + std::to_string(n) + ".png"));
            ASSERT_TRUE(engine::WritePng(files.back(), Numbered(n)));
        }
    }

    // A failed ASSERT leaves only this helper, before the empty optional or image is dereferenced;
    // the calling test goes on.
    static void ExpectPicture(const std::optional<SpritePreload::Decoded>& got, int n) {
        ASSERT_TRUE(got);
        ASSERT_TRUE(got->image) << got->error;
        const PixelImage want = Numbered(n);
        EXPECT_EQ(got->image->width, want.width);
        EXPECT_EQ(got->image->height, want.height);
        EXPECT_TRUE(std::equal(want.rgba.begin(), want.rgba.end(), got->image->rgba.get()));
    }
};

TEST_F(SpritePreloadTest, EachFileIsHandedOutOnceWithItsOwnPixels) {
    // Taken from the back: with one thread, the taker may decode what the
    // thread has not reached yet. Either way each file comes out once, as itself.
    for (unsigned threads : {1u, 2u, 8u}) {
        SCOPED_TRACE(threads);
        SpritePreload preload;
        // The thread counts cover fewer threads than the five files, and with 8 more threads than
        // files.
        preload.Start(files, threads);
        for (int n = 4; n >= 0; --n) ExpectPicture(preload.Take(files[n]), n);
        // Take answers with an empty optional for a path already handed out, and likewise for one
        // that was never given to Start.
        EXPECT_FALSE(preload.Take(files[2])) << "handed out twice";
        EXPECT_FALSE(preload.Take(folder.Path() / "other.png"));
    }
}

TEST_F(SpritePreloadTest, AFileThatIsNoPictureGivesItsErrorAtTake) {
    const fs::path missing = folder.Path() / "missing.png";
    SpritePreload preload;
    preload.Start({files[0], missing});
    const auto got = preload.Take(missing);
    // A file that failed still gives a result, with no image and the error filled in; an empty
    // optional would mean there was nothing to hand out.
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->image);
    EXPECT_NE(got->error.find(missing.string()), std::string::npos) << got->error;
    // The failure stays with its own file: the picture queued beside it still arrives whole.
    ExpectPicture(preload.Take(files[0]), 0);
}

TEST_F(SpritePreloadTest, WhatNobodyTookIsLetGoAtStop) {
    SpritePreload preload;
    // One thread and a single Take leave four pictures unclaimed when Stop is called, whether or
    // not they have been decoded by then.
    preload.Start(files, 1);
    ExpectPicture(preload.Take(files[0]), 0);
    preload.Stop();
    EXPECT_FALSE(preload.Started());
    EXPECT_FALSE(preload.Take(files[1]));
}

}  // namespace
