// Every popup and overlay keeps its buttons inside the window and its dimming
// over all of it at the sizes players meet: the scenario scripts' `expect
// onscreen` and `expect covers` steps, played headless at each size (CTest
// plays the same scripts at the default 450x800).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* script;
    const char* size;
};

class PopupFitProgramTest : public testing::TestWithParam<Case> {};

TEST_P(PopupFitProgramTest, ButtonsInsideAndDimmingOverTheWindow) {
    const Case c = GetParam();
    const testsupport::TempFolder folder;
    const fs::path script = testsupport::SourceRoot() / "tests" / "scenarios" / c.script;
    const std::string args = testsupport::ScriptArguments(script);
    const testsupport::Outcome run = testsupport::Run(
        testsupport::Command("--headless --seed 1 --data-dir " +
                             testsupport::Quoted(folder.Path() / "data") + " --size " + c.size +
                             " " + args + " --script " + testsupport::Quoted(script)),
        folder.Path());
    EXPECT_EQ(run.status, 0) << run.output;
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    std::string name = std::string(info.param.script) + "_" + info.param.size;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Sizes, PopupFitProgramTest,
                         testing::Values(Case{"popups_on_screen.txt", "360x780"},
                                         Case{"popups_on_screen.txt", "1080x1920"},
                                         Case{"popups_on_screen.txt", "800x500"},
                                         Case{"overlays_on_screen.txt", "360x780"},
                                         Case{"overlays_on_screen.txt", "1080x1920"},
                                         Case{"overlays_on_screen.txt", "800x500"},
                                         Case{"tutorial_mask_covers.txt", "360x780"},
                                         Case{"tutorial_mask_covers.txt", "1080x1920"},
                                         Case{"tutorial_mask_covers.txt", "800x500"},
                                         Case{"tutorial_mask_covers.txt", "2400x1000"}),
                         CaseName);

}  // namespace
