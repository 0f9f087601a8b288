// `tessaroo --print-layout`: the screen rectangles a script or a tool needs,
// for windows of any shape.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A rectangle in window pixels: x and y are its smallest corner, and y grows downward, since the
// tall-window checks take a larger y as "below".
struct Rect {
    double x, y, w, h;
};

// Expects an array of x, y, width and height. at() throws on a missing element and get() on one
// that is not a number, so a malformed rectangle fails the test instead of being read as zeros.
Rect ToRect(const nlohmann::json& r) {
    return {r.at(0).get<double>(), r.at(1).get<double>(), r.at(2).get<double>(),
            r.at(3).get<double>()};
}

// An edge may pass the window's by up to 0.6 of a pixel, which leaves room for rounding: in a
// window 450 wide a right edge at 450.5 is inside, one at 450.7 is not.
bool Inside(const Rect& r, double width, double height) {
    constexpr double SLACK = 0.6;
    return r.x >= -SLACK && r.y >= -SLACK && r.x + r.w <= width + SLACK &&
           r.y + r.h <= height + SLACK;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one from x 0
// to 10 and another starting at 10 fail on 10 < 10.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The parameter is a window's width and height. folder stands before dir because dir is a
// reference initialised from it.
struct LayoutProgramTest : ::testing::TestWithParam<std::pair<int, int>> {
    testsupport::TempFolder folder{"layout"};
    const fs::path& dir = folder.Path();

    // The program's whole output and exit status.
    std::pair<int, std::string> Run(const std::string& args) const {
        const testsupport::Outcome run = testsupport::Run(
            testsupport::Command(args + " --data-dir " + testsupport::Quoted(dir / "data")), dir);
        return {run.status, run.output};
    }
};

TEST_P(LayoutProgramTest, PrintsBoardTrayHoldBoxAndButtonsOnScreen) {
    const auto [width, height] = GetParam();
    const auto [status, output] = Run("--print-layout --set NeedGuide=0 --size " +
                                      std::to_string(width) + "x" + std::to_string(height));
    // Checked before parsing, so a failed run shows its message rather than a JSON exception.
    // parse takes the output as one document; a stray line around it would throw.
    ASSERT_EQ(status, 0) << output;
    const nlohmann::json layout = nlohmann::json::parse(output);
    EXPECT_EQ(layout.at("window"), nlohmann::json::array({width, height}));

    const auto& cells = layout.at("cells");
    ASSERT_EQ(cells.size(), 64u);
    // Cell 0 is the measure for the other 63. Positions are computed from it, not from the
    // neighbour, so a small gap cannot add up unseen along a row.
    const Rect first = ToRect(cells[0]);
    EXPECT_GT(first.w, 0);
    EXPECT_NEAR(first.w, first.h, 0.2);
    for (int i = 0; i < 64; ++i) {
        const Rect r = ToRect(cells[i]);
        // Index 19, for example, is row 2, column 3, expected at first.x + 3 * first.w and first.y
        // + 2 * first.h.
        const int row = i / 8, col = i % 8;
        SCOPED_TRACE("cell " + std::to_string(i));
        EXPECT_TRUE(Inside(r, width, height));
        // Row-major from the top-left, squares edge to edge.
        EXPECT_NEAR(r.x, first.x + col * first.w, 0.5);
        EXPECT_NEAR(r.y, first.y + row * first.h, 0.5);
        EXPECT_NEAR(r.w, first.w, 0.2);
    }
    // The layout is read for its cells alone, so the board is built from cell 0; this holds
    // because the loop above has shown the squares to be equal and edge to edge.
    const Rect board{first.x, first.y, 8 * first.w, 8 * first.h};
    // A window wider than it is tall stands the board on the left, the tray beside it.
    const bool wide = width > height;
    if (wide) {
        // At 1280x800 the board's right edge must stay left of 640 and its height exceed 560; at
        // 800x500 the limits are 400 and 350.
        EXPECT_LT(board.x + board.w, width / 2.0) << "the board on the left";
        EXPECT_GT(board.h, 0.7 * height) << "the board as tall as the window allows";
    } else {
        EXPECT_NEAR(board.x + board.w / 2, width / 2.0, 1.0) << "the board is centred";
    }

    const auto& tray = layout.at("tray");
    ASSERT_EQ(tray.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Rect r = ToRect(tray[i]);
        SCOPED_TRACE("tray " + std::to_string(i));
        EXPECT_TRUE(Inside(r, width, height));
        EXPECT_FALSE(Overlap(r, board));
        if (wide) {
            EXPECT_GT(r.x, board.x + board.w) << "beside the board";
        } else {
            EXPECT_GT(r.y, board.y + board.h) << "below the board";
        }
        // Each piece is compared with the one before it, so the first has nothing to compare with.
        if (i > 0) {
            EXPECT_GT(r.x, ToRect(tray[i - 1]).x) << "left to right";
        }
    }
    const Rect box = ToRect(layout.at("holdBox"));
    EXPECT_TRUE(Inside(box, width, height));
    EXPECT_FALSE(Overlap(box, board));
    for (const char* name : {"btnRotate", "btnSettings"}) {
        // Stops here with the button's name, where at() below would only throw.
        ASSERT_TRUE(layout.at("buttons").contains(name)) << name;
        const Rect r = ToRect(layout.at("buttons").at(name));
        EXPECT_TRUE(Inside(r, width, height)) << name;
        EXPECT_FALSE(Overlap(r, board)) << name;
    }
}

// Four tall windows and two wide ones, so both branches on `wide` are played.
INSTANTIATE_TEST_SUITE_P(Windows, LayoutProgramTest,
                         ::testing::Values(std::pair{450, 800}, std::pair{720, 1280},
                                           std::pair{1080, 2340}, std::pair{1280, 800},
                                           std::pair{800, 500}, std::pair{300, 900}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             // Gives names such as 450x800. GoogleTest accepts only letters,
                             // digits and underscores here, and no name twice.
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

TEST(LayoutProgramCellsTest, AWideWindowShowsTheRoundAtLeastAsLargeAsAPhone) {
    // 800x500 is as tall as a 9:16 phone's width: its parts side by side read no smaller.
    const testsupport::TempFolder folder("layout-wide");
    // Each size gets a data folder of its own, named after it, so the second run does not start
    // from what the first one saved. The status is checked with EXPECT because ASSERT returns
    // without a value, which a lambda returning JSON cannot do.
    const auto layoutAt = [&folder](const char* size) {
        const testsupport::Outcome run = testsupport::Run(
            testsupport::Command(std::string("--print-layout --set NeedGuide=0 "
                                             "--size ") +
                                 size + " --data-dir " + testsupport::Quoted(folder.Path() / size))
                .StdoutOnly(),
            folder.Path());
        EXPECT_EQ(run.status, 0) << run.output;
        return nlohmann::json::parse(run.output);
    };
    const nlohmann::json phone = layoutAt("450x800");
    const nlohmann::json wide = layoutAt("800x500");
    EXPECT_GE(ToRect(wide.at("cells")[0]).w, ToRect(phone.at("cells")[0]).w);
    for (const char* name : {"btnSettings", "btnRotate", "btnShop"}) {
        // The 0.2 added to the wide window's side forgives rounding; the cell comparison above has
        // no such allowance.
        EXPECT_GE(ToRect(wide.at("buttons").at(name)).h + 0.2,
                  ToRect(phone.at("buttons").at(name)).h)
            << name;
    }
    EXPECT_GE(ToRect(wide.at("holdBox")).w + 0.2, ToRect(phone.at("holdBox")).w);
}

TEST(LayoutProgramCellsTest, ReferenceScreenCellIsTheBoardSlot) {
    // 83 reference pixels a cell, at the round's 0.9.
    const testsupport::TempFolder folder("layout-ref");
    const testsupport::Outcome run = testsupport::Run(
        testsupport::Command("--print-layout --set NeedGuide=0 --size 720x1280 --data-dir " +
                             testsupport::Quoted(folder.Path() / "data"))
            .StdoutOnly(),
        folder.Path());
    ASSERT_EQ(run.status, 0);
    const nlohmann::json layout = nlohmann::json::parse(run.output);
    // 83 * 0.9 = 74.7, so anything from about 74.6 to 74.8 passes. Eight such cells span 597.6 of
    // the 720 pixels.
    EXPECT_NEAR(ToRect(layout.at("cells")[0]).w, 74.7, 0.1);
}

}  // namespace
