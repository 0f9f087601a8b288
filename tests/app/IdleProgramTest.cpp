// What each screen leaves pending once it has settled (the headless run's
// "pending:" line): a screen with nothing pending lets the window sleep with
// no timeout; one that animates says what does.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

std::string DiagonalFreeBoard() {
    // 56 of 64 cells taken, no line complete: as full as a round stays.
    std::string text;
    for (int k = 0; k < 64; ++k) {
        if (k > 0) text += ',';
        text += k / 8 == k % 8 ? '0' : '1';
    }
    return text;
}

TEST(IdleProgramTest, SettledScreensSayWhatKeepsTheFramesComing) {
    struct Case {
        const char* what;
        std::string args;
        std::string pending;
    };
    const std::string returning = " --set NeedGuide=0 --set CAN_GET_VERSION_REWARD1.0.0=0";
    const Case cases[] = {
        {"a round on an empty board", returning, "nothing"},
        {"a round on a nearly full board",
         returning + " --set LastBoardInfo=" + DiagonalFreeBoard(), "nothing"},
        {"the home screen, its play button pulsing", returning + " --scene Home",
         "next frame (behaviour on Canvas/centerNode/Bottom/btnPlay)"},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder folder{"idle"};
        // Fifteen seconds of game time: loading, the door, the deal, and any
        // delayed start-up work (the dependency check, ad loads) are over.
        const testsupport::Outcome run = testsupport::Run(
            testsupport::Command("--headless --frames 900 --seed 3 --data-dir " +
                                 testsupport::Quoted(folder.Path() / "data") + c.args)
                .StdoutOnly(),
            folder.Path());
        ASSERT_EQ(run.status, 0) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find("  pending: " + c.pending + "\n"), std::string::npos)
            << c.what << "\n"
            << run.output;
    }
}

}  // namespace
