// The program with a window: what it says without a display, and a script
// played in a real (off-screen) window saving screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/backend/sdl/PngFile.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct SdlProgramTest : ::testing::Test {
    testsupport::TempFolder folder{"window"};
    const fs::path& dir = folder.Path();

    // Runs the program with an environment prefix; answers its exit status and output.
    std::pair<int, std::string> Run(const std::string& environment, const std::string& args) const {
        // A window that somehow opens must not hang the suite.
        const testsupport::Outcome run =
            testsupport::Run(testsupport::Command(args).Environment(environment).Timeout(60), dir);
        return {run.status, run.output};
    }
    std::string DataDir() const { return "--data-dir '" + (dir / "data").string() + "'"; }
};

TEST_F(SdlProgramTest, WithoutADisplayItSaysSoAndPointsToHeadless) {
    for (const char* environment :
         {"-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11",
          // Unasked, SDL falls back to drawing off screen: that is no window either.
          "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=/nonexistent"}) {
        SCOPED_TRACE(environment);
        const auto [status, output] = Run(environment, DataDir());
        EXPECT_EQ(status, 1) << output;
        EXPECT_NE(output.find("no display"), std::string::npos) << output;
        EXPECT_NE(output.find("--headless"), std::string::npos) << output;
    }
}

TEST_F(SdlProgramTest, ScriptInTheWindowSavesScreenshotsOfWhatItShows) {
    const fs::path shots = dir / "shots";
    const std::string script =
        fs::path(TESSAROO_RESOURCE_DIR).parent_path() / "tests" / "visual" / "demo_shots.txt";
    const auto [status, output] =
        Run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy",
            "--script '" + script + "' --shots '" + shots.string() + "' --size 360x640");
    ASSERT_EQ(status, 0) << output;
    std::string error;
    const auto start = engine::LoadPng(shots / "demo-start.png", error);
    ASSERT_TRUE(start) << error;
    const auto hop = engine::LoadPng(shots / "demo-hop.png", error);
    ASSERT_TRUE(hop) << error;
    EXPECT_TRUE(fs::exists(shots / "demo-landed.png"));
    ASSERT_EQ(start->width, 360);
    ASSERT_EQ(start->height, 640);
    // 640 pixels show 1280 units: the 220-unit box is 110 pixels around the middle;
    // at the top of its hop it has risen 40 units, 20 pixels.
    const auto isBox = [](const engine::PixelImage& image, int x, int y) {
        const std::uint8_t* p = image.Pixel(x, y);
        return std::abs(p[0] - 217) <= 3 && std::abs(p[1] - 158) <= 3 && std::abs(p[2] - 92) <= 3;
    };
    EXPECT_TRUE(isBox(*start, 180, 320));
    EXPECT_TRUE(isBox(*start, 180, 372));
    EXPECT_FALSE(isBox(*start, 180, 260));
    EXPECT_TRUE(isBox(*hop, 180, 270));
    EXPECT_FALSE(isBox(*hop, 180, 372));
}

// The window shows its first frame before the game's files are all read
// through; one the first screen does not need still stops the launch by name.
TEST_F(SdlProgramTest, BrokenFileTheFirstScreenDoesNotNeedStillStopsTheLaunch) {
    const fs::path resources = dir / "resources";
    fs::copy(TESSAROO_RESOURCE_DIR, resources, fs::copy_options::recursive);
    // The achievements' popup, which only a tap on the home screen opens.
    std::ofstream(resources / "Prefabs" / "AchieveView.json") << "{\"name\": \"AchieveView\", ";
    const auto [status, output] = Run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy",
                                      DataDir() + " --resources '" + resources.string() + "'");
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("AchieveView.json"), std::string::npos) << output;
    EXPECT_NE(output.find("broken"), std::string::npos) << output;
}

TEST_F(SdlProgramTest, ShotsNeedAScript) {
    const auto [status, output] = Run("", "--shots '" + dir.string() + "'");
    EXPECT_EQ(status, 2) << output;
    EXPECT_NE(output.find("--script"), std::string::npos) << output;
}

}  // namespace
