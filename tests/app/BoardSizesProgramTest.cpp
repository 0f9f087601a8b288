// The empty board looks the same at every size, up to scale: drawn by the
// window backend (SDL's software renderer, off screen) at a phone's size and
// at two large ones, each reduced to the same grid of averages and compared.
// A picture that falls apart on a large screen (a shifted copy of the board
// over half of it, a seam, a stray strip) differs from the small one by far
// more than scaling the grain does.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/sdl/PngFile.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::PixelImage;

constexpr int GRID = 48;              // averages across the board, each way
constexpr double MOST_RMSE = 6.0;     // of those averages, in 0..255 a channel
constexpr double FRAME_SHARE = 0.05;  // the frame around the cells, of the cells' width

struct Area {
    double x, y, w, h;
};

// The board's cells with their frame, in window pixels from the top-left.
Area BoardArea(const std::string& layoutJson) {
    const nlohmann::json layout = nlohmann::json::parse(layoutJson);
    const auto& cells = layout.at("cells");
    const auto& first = cells.at(0);
    const auto& last = cells.at(63);
    const double left = first.at(0).get<double>(), top = first.at(1).get<double>();
    const double right = last.at(0).get<double>() + last.at(2).get<double>();
    const double bottom = last.at(1).get<double>() + last.at(3).get<double>();
    const double margin = (right - left) * FRAME_SHARE;
    return {left - margin, top - margin, right - left + 2 * margin, bottom - top + 2 * margin};
}

// The mean colour of each of GRID x GRID blocks of the area, pixels weighed by
// how much of them lies in the block.
std::vector<std::array<double, 3>> Averages(const PixelImage& image, const Area& area) {
    std::vector<std::array<double, 3>> out(GRID * GRID, {0, 0, 0});
    std::vector<double> weights(GRID * GRID, 0);
    const double cell = area.w / GRID, cellH = area.h / GRID;
    const int x0 = std::max(0, static_cast<int>(std::floor(area.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(area.y)));
    const int x1 = std::min(image.width, static_cast<int>(std::ceil(area.x + area.w)));
    const int y1 = std::min(image.height, static_cast<int>(std::ceil(area.y + area.h)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // The pixel [x, x+1) x [y, y+1) split over the blocks it meets.
            const double gx0 = (x - area.x) / cell, gx1 = (x + 1 - area.x) / cell;
            const double gy0 = (y - area.y) / cellH, gy1 = (y + 1 - area.y) / cellH;
            for (int gy = std::max(0, static_cast<int>(gy0));
                 gy < GRID && gy < static_cast<int>(std::ceil(gy1)); ++gy) {
                const double hy = std::min<double>(gy1, gy + 1) - std::max<double>(gy0, gy);
                for (int gx = std::max(0, static_cast<int>(gx0));
                     gx < GRID && gx < static_cast<int>(std::ceil(gx1)); ++gx) {
                    const double w =
                        hy * (std::min<double>(gx1, gx + 1) - std::max<double>(gx0, gx));
                    if (!(w > 0)) continue;
                    const std::uint8_t* p = image.Pixel(x, y);
                    auto& sum = out[static_cast<std::size_t>(gy * GRID + gx)];
                    for (int k = 0; k < 3; ++k) sum[static_cast<std::size_t>(k)] += w * p[k];
                    weights[static_cast<std::size_t>(gy * GRID + gx)] += w;
                }
            }
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        for (double& channel : out[i]) channel /= std::max(weights[i], 1e-9);
    }
    return out;
}

double Rmse(const std::vector<std::array<double, 3>>& a,
            const std::vector<std::array<double, 3>>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t k = 0; k < 3; ++k) sum += (a[i][k] - b[i][k]) * (a[i][k] - b[i][k]);
    }
    return std::sqrt(sum / (3.0 * static_cast<double>(a.size())));
}

struct Drawn {
    PixelImage image;
    Area board;
};

Drawn DrawEmptyBoard(const std::string& size) {
    const testsupport::TempFolder folder{"board-" + size};
    const fs::path script = testsupport::SourceRoot() / "tests" / "visual" / "empty_board.txt";
    const std::string common = "--data-dir " + testsupport::Quoted(folder.Path() / "data") +
                               " --set NeedGuide=0 --set CAN_GET_VERSION_REWARD1.0.0=0";
    // The script's own size is CI's; a later --size wins.
    const testsupport::Outcome shot =
        testsupport::Run(testsupport::Command(common + " --size " + size + " --script " +
                                              testsupport::Quoted(script) + " --shots " +
                                              testsupport::Quoted(folder.Path()))
                             .Environment("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy"),
                         folder.Path());
    EXPECT_EQ(shot.status, 0) << shot.output;
    const testsupport::Outcome layout =
        testsupport::Run(testsupport::Command("--print-layout --size " + size + " --data-dir " +
                                              testsupport::Quoted(folder.Path() / "layout"))
                             .StdoutOnly(),
                         folder.Path());
    EXPECT_EQ(layout.status, 0) << layout.output;
    Drawn drawn;
    std::string error;
    auto image = engine::LoadPng(folder.Path() / "empty-board.png", error);
    EXPECT_TRUE(image) << error;
    if (image) drawn.image = std::move(*image);
    drawn.board = BoardArea(layout.output);
    return drawn;
}

TEST(BoardSizesProgramTest, TheEmptyBoardLooksTheSameAtEverySizeUpToScale) {
    const Drawn small = DrawEmptyBoard("450x800");
    ASSERT_FALSE(small.image.Empty());
    const auto reference = Averages(small.image, small.board);
    for (const char* size : {"900x1600", "1080x1920"}) {
        SCOPED_TRACE(size);
        const Drawn large = DrawEmptyBoard(size);
        ASSERT_FALSE(large.image.Empty());
        // The same board, larger: the layout scaled with the window.
        EXPECT_NEAR(large.board.w / small.board.w, large.image.width / 450.0, 0.02);
        const double rmse = Rmse(reference, Averages(large.image, large.board));
        EXPECT_LT(rmse, MOST_RMSE);
        std::printf("%s: the board differs from 450x800's by RMSE %.2f\n", size, rmse);
    }
}

}  // namespace
