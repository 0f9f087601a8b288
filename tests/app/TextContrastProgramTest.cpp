// The texts a player reads at a glance and the popups' titles stand out from
// what lies under them, measured on pixels drawn by the software renderer at
// a phone's size and at a large one (the scripts' `expect contrast` steps).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* script;
    const char* size;
    const char* extra;  // after the script's own arguments
};

class TextContrastProgramTest : public testing::TestWithParam<Case> {};

TEST_P(TextContrastProgramTest, ReadsAtThreeToOneAtLeast) {
    const Case c = GetParam();
    const testsupport::TempFolder folder;
    const fs::path script = testsupport::SourceRoot() / "tests" / "visual" / c.script;
    const std::string args = testsupport::ScriptArguments(script);
    const testsupport::Outcome run = testsupport::Run(
        testsupport::Command("--data-dir " + testsupport::Quoted(folder.Path() / "data") +
                             " --size " + c.size + " " + args + " " + c.extra + " --script " +
                             testsupport::Quoted(script) + " --shots " +
                             testsupport::Quoted(folder.Path()))
            .Environment("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy"),
        folder.Path());
    EXPECT_EQ(run.status, 0) << run.output;
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    std::string name = std::string(info.param.script).substr(0, 5) + "_" + info.param.size +
                       (*info.param.extra ? "_nobest" : "");
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TextContrastProgramTest,
    testing::Values(
        Case{"text_contrast.txt", "450x800", ""}, Case{"text_contrast.txt", "1080x1920", ""},
        // No best yet: the best shows white on the same plate.
        Case{"text_contrast.txt", "450x800", "--set ClassicBestScore=0"},
        // The praise's words and the streak's number; the rotate price.
        Case{"praise_shots.txt", "450x800", ""}, Case{"praise_shots.txt", "360x780", ""},
        Case{"rotate_shots.txt", "450x800", ""}, Case{"rotate_shots.txt", "360x780", ""},
        // The popups' run is long, redrawn whole every frame: phone sizes only.
        Case{"popup_contrast.txt", "360x780", ""}, Case{"popup_contrast.txt", "450x800", ""}),
    CaseName);

}  // namespace
