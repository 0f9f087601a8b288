/*
 * Pins down the board rules with small hand-drawn positions: fitting, dropping, scoring, clearing,
 * ice, line prediction and the revival clear. The typed tests run the same expectations on
 * BoardMask and on PlainBoard, so both must give identical answers. A drop places the piece, finds
 * the completed lines and reports what it cleared and which ice it hit; the ice itself weakens in
 * a separate BreakIce call that has to follow. The remaining tests cover the points table, the
 * choice of revival rows and the random ice layout, which need no board.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/board/BoardMask.h"
#include "game/board/DropPoints.h"
#include "game/board/IceLayout.h"
#include "game/board/PlainBoard.h"
#include "game/board/RevivalRows.h"
#include "game/board/ShapeCatalogue.h"
#include "game/board/TypeFit.h"

using namespace Tessaroo;

namespace {

// Eight rows: '.' free, '#' wood, 'H' half ice, 'F' full ice.
template <class Board>
Board MakeBoard(const std::array<const char*, 8>& rows) {
    // Ice cells go into the occupied mask as well as their own, so an 'H' at row 1, column 3 sets
    // bit 11 in both occupied and half. Each row string must have at least eight characters,
    // because the loop reads all eight columns.
    std::uint64_t occupied = 0, full = 0, half = 0;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const char ch = rows[static_cast<std::size_t>(r)][c];
            const std::uint64_t bit = 1ULL << (r * 8 + c);
            if (ch != '.') {
                occupied |= bit;
            }
            if (ch == 'F') {
                full |= bit;
            }
            if (ch == 'H') {
                half |= bit;
            }
        }
    }
    return Board::FromMasks(occupied, full, half);
}

std::uint64_t Bit(int r, int c) {
    return 1ULL << (r * 8 + c);
}

// Loaded on first use and then shared by the tests, which refer to shapes by their index in the
// catalogue.
const ShapeCatalogue& Catalogue() {
    static const ShapeCatalogue catalogue = ShapeCatalogue::Load(TESSAROO_RESOURCE_DIR);
    return catalogue;
}

// Holds no state of its own. Each typed test is instantiated once per board class, with that class
// as TypeParam.
template <class Board>
class BoardRules : public ::testing::Test {};

using Boards = ::testing::Types<BoardMask, PlainBoard>;
TYPED_TEST_SUITE(BoardRules, Boards);

}  // namespace

TEST(DropPoints, TableOfLines) {
    // The bonus for n lines is 5 * n * (n + 1), so a second line adds 20 to the first line's 10.
    // The piece's cell count, here 4, is added on top.
    const std::array<int, 7> bonus = {0, 10, 30, 60, 100, 150, 210};
    for (int lines = 0; lines < 7; ++lines) {
        EXPECT_EQ(DropPoints(4, lines), 4 + bonus[static_cast<std::size_t>(lines)]);
    }
}

TYPED_TEST(BoardRules, ThreeByThreePieceScoresEveryLineCount) {
    // A 3x3 piece at the top-left corner completes the chosen rows 0..2 and
    // columns 0..2 whose other cells are already filled.
    struct Case {
        int rows, cols;
    };
    const PieceShape square = *Catalogue().Shape(18);
    // Going up to three rows and three columns covers every line count from 0 to 6, the most a 3x3
    // piece can complete.
    for (const Case c :
         {Case{0, 0}, Case{1, 0}, Case{1, 1}, Case{2, 1}, Case{2, 2}, Case{3, 2}, Case{3, 3}}) {
        std::uint64_t occupied = 0;
        for (int r = 0; r < c.rows; ++r) {
            // Only columns 3 to 7 are filled, as the piece itself supplies columns 0 to 2 of the
            // row. The column loop below does the same with rows 3 to 7.
            for (int col = 3; col < 8; ++col) occupied |= Bit(r, col);
        }
        for (int col = 0; col < c.cols; ++col) {
            for (int r = 3; r < 8; ++r) occupied |= Bit(r, col);
        }
        TypeParam board = TypeParam::FromMasks(occupied);
        const CoordList cells = square.At(0, 0);
        ASSERT_TRUE(board.FitsAt(square, {0, 0}));
        const ClearResult result = board.Drop(cells);
        const int lines = c.rows + c.cols;
        EXPECT_EQ(result.lines, lines);
        // Nine cells plus the line bonus: two rows and one column give 9 + 5 * 3 * 4 = 69.
        EXPECT_EQ(result.points, 9 + 5 * lines * (lines + 1));
        EXPECT_EQ(result.rows.size(), static_cast<std::size_t>(c.rows));
        EXPECT_EQ(result.cols.size(), static_cast<std::size_t>(c.cols));
    }
}

TYPED_TEST(BoardRules, CrossingCellIsClearedOnceAndCountsTwoLines) {
    TypeParam board = MakeBoard<TypeParam>({
        ".....#..",
        ".....#..",
        ".....#..",
        "####..##",
        "........",
        ".....#..",
        ".....#..",
        ".....#..",
    });
    // The cell (3, 5) completes both row 3 and column 5, while (3, 4) fills the other gap in the
    // row and (4, 5) the other gap in the column.
    const std::array<Coord, 3> piece = {Coord{3, 4}, Coord{3, 5}, Coord{4, 5}};
    const ClearResult result = board.Drop(piece);
    EXPECT_EQ(result.lines, 2);
    // Three placed cells plus 30 for two lines. The crossing does not score twice, and the cleared
    // list holds 8 + 8 - 1 = 15 cells.
    EXPECT_EQ(result.points, 33);
    EXPECT_EQ(result.cells.size(), 15u);
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0], 3);
    ASSERT_EQ(result.cols.size(), 1u);
    EXPECT_EQ(result.cols[0], 5);
    std::set<int> seen;
    int previous = -1;
    for (const ClearedCell& cell : result.cells) {
        // The insert fails on a repeated index, which would mean that the crossing was listed once
        // for its row and again for its column.
        EXPECT_TRUE(seen.insert(cell.coord.Index()).second);
        EXPECT_GT(cell.coord.Index(), previous);  // row-major
        previous = cell.coord.Index();
    }
    EXPECT_EQ(board.Occupied(), 0u);
    // This is an index into the piece, not a board index: the piece's cell 0, (3, 4), lies on the
    // cleared row. A drop that clears nothing reports -1 instead.
    EXPECT_EQ(result.effectCell, 0);
}

TYPED_TEST(BoardRules, ADropThatCompletesNothingScoresItsCells) {
    TypeParam board;
    // Shape 14 has five cells, and on an empty board they can't fill a line, so the points are the
    // bare cell count.
    const CoordList cells = Catalogue().Shape(14)->At(2, 2);
    const ClearResult result = board.Drop(cells);
    EXPECT_EQ(result.lines, 0);
    EXPECT_EQ(result.points, 5);
    EXPECT_TRUE(result.cells.empty());
    EXPECT_EQ(result.effectCell, -1);
    EXPECT_EQ(std::popcount(board.Occupied()), 5);
}

TYPED_TEST(BoardRules, LinesAreListedInTheOrderThePieceFindsThem) {
    // The piece's first cell is in column 2, its second in row 6.
    TypeParam board = MakeBoard<TypeParam>({
        "..#.....",
        "..#.....",
        "..#.....",
        "..#.....",
        "..#.....",
        "..#.....",
        "###.####",
        "........",
    });
    const std::array<Coord, 2> piece = {Coord{7, 2}, Coord{6, 3}};
    // Runs the two halves of a drop separately. Until Place has run, (7, 2) and (6, 3) are free
    // and neither line is full, so ClearLine has to come second.
    board.Place(piece);
    const ClearResult result = board.ClearLine(piece);
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0], 6);
    ASSERT_EQ(result.cols.size(), 1u);
    EXPECT_EQ(result.cols[0], 2);
    EXPECT_EQ(result.effectCell, 0);  // (7, 2) lies on column 2
}

TYPED_TEST(BoardRules, ClearIndexesOfTheWorkedExample) {
    TypeParam board = MakeBoard<TypeParam>({
        "........",
        "........",
        "........",
        "##..####",
        "........",
        "........",
        "........",
        "........",
    });
    const std::array<Coord, 2> piece = {Coord{3, 2}, Coord{3, 3}};
    const ClearResult result = board.Drop(piece);
    ASSERT_EQ(result.cells.size(), 8u);
    // A cell's clear index is its distance along the line to the nearest piece cell. Column 0 is 2
    // away from the piece cell in column 2, and column 7 is 4 away from the one in column 3.
    const std::array<int, 8> expected = {2, 1, 0, 0, 1, 2, 3, 4};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(result.cells[static_cast<std::size_t>(c)].coord, (Coord{3, c}));
        EXPECT_EQ(result.cells[static_cast<std::size_t>(c)].clearIndex,
                  expected[static_cast<std::size_t>(c)])
            << "column " << c;
    }
    const std::array<Coord, 1> single = {Coord{5, 0}};
    EXPECT_EQ(TypeParam::GetClearIndex(5, 7, single), 7);
    // Distance works down a column too: from row 5 to row 2 is 3. A cell that shares no line with
    // the piece gets 7, the same as the longest distance on a line.
    EXPECT_EQ(TypeParam::GetClearIndex(2, 0, single), 3);
    EXPECT_EQ(TypeParam::GetClearIndex(5, 0, single), 0);
    EXPECT_EQ(TypeParam::GetClearIndex(4, 4, single), 7);  // shares no line
}

TYPED_TEST(BoardRules, IceSurvivesClearsOneLevelAtATime) {
    // Row 0 holds a full-ice cell, row 1 a half-ice cell; a single cell at the
    // end of each row completes it.
    TypeParam board = MakeBoard<TypeParam>({
        "F######.",
        "###H###.",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
    });
    const std::array<Coord, 1> end0 = {Coord{0, 7}};
    const std::array<Coord, 1> end1 = {Coord{1, 7}};

    ClearResult result = board.Drop(end1);
    EXPECT_EQ(result.iceHit, Bit(1, 3));
    // Only row 1 was cleared and its cells are listed by column, so entry 3 is the ice cell (1,
    // 3). It appears in the list although it stays on the board.
    EXPECT_TRUE(result.cells[3].keepsIce);
    EXPECT_TRUE(board.IsOccupied({1, 3}));
    EXPECT_EQ(board.GetIceState({1, 3}), 1);  // ice weakens only when BreakIce runs
    board.BreakIce(result.iceHit);
    EXPECT_TRUE(board.IsOccupied({1, 3}));
    EXPECT_EQ(board.GetIceState({1, 3}), 0);
    // The row's byte has only bit 3 left: the seven wood cells went and the former ice cell
    // remains as plain wood.
    EXPECT_EQ(board.Occupied() >> 8 & 0xFF, 0x08u);

    // Full ice: half ice after the first clear, plain wood after the second,
    // gone with the third.
    for (int expectedIce : {1, 0}) {
        result = board.Drop(end0);
        EXPECT_EQ(result.lines, 1);
        EXPECT_EQ(result.iceHit, Bit(0, 0));
        board.BreakIce(result.iceHit);
        EXPECT_TRUE(board.IsOccupied({0, 0}));
        EXPECT_EQ(board.GetIceState({0, 0}), expectedIce);
        for (int c = 1; c < 7; ++c) {
            EXPECT_FALSE(board.IsOccupied({0, c}));
        }
        // Refills columns 1 to 6 only. Column 0 still holds the surviving cell and column 7 must
        // stay free for the next drop of end0.
        for (int c = 1; c < 7; ++c) {
            const std::array<Coord, 1> refill = {Coord{0, c}};
            board.Place(refill);
        }
    }
    result = board.Drop(end0);
    // The cell is plain wood by now, so it no longer counts as an ice hit and the clear removes
    // it.
    EXPECT_EQ(result.iceHit, 0u);
    EXPECT_FALSE(board.IsOccupied({0, 0}));
}

TYPED_TEST(BoardRules, FitSearchRespectsEdgesIceAndFullBoards) {
    TypeParam board;
    EXPECT_FALSE(board.CanPlaceByCoords({-1, 0}));
    EXPECT_FALSE(board.CanPlaceByCoords({0, 8}));
    EXPECT_FALSE(board.CanPlaceByCoords({8, 0}));
    EXPECT_TRUE(board.CanPlaceByCoords({7, 7}));

    // A five-long bar never hangs over the edge.
    const PieceShape bar = *Catalogue().Shape(12);
    // Each of the 8 rows takes the bar with its head in columns 0 to 3. Heads are searched row by
    // row, which makes (7, 3) the last; a head in column 4 would need a column 8.
    EXPECT_EQ(board.CountFits(bar).count, 8 * 4);
    EXPECT_EQ(board.CountFits(bar).last, (Coord{7, 3}));
    EXPECT_FALSE(board.FitsAt(bar, {0, 4}));

    // A shape reaching left of its head cannot start in column 0.
    const PieceShape leftward = *Catalogue().Shape(6);  // (0,0) (1,-1) (1,0)
    EXPECT_EQ(board.FirstFit(leftward), (Coord{0, 1}));

    TypeParam iced = MakeBoard<TypeParam>({
        "H.######",
        "########",
        "########",
        "########",
        "########",
        "########",
        "########",
        "#######.",
    });
    const PieceShape domino = *Catalogue().Shape(1);
    // The two free cells, (0, 1) and (7, 7), are not neighbours, so a two-cell piece has no place.
    // The half ice at (0, 0) blocks like wood.
    EXPECT_FALSE(iced.CanPlace(domino));
    EXPECT_FALSE(iced.CanPlaceByCoords({0, 0}));
    EXPECT_EQ(iced.FirstFit(*Catalogue().Shape(0)), (Coord{0, 1}));

    const TypeParam full = TypeParam::FromMasks(~0ULL);
    for (int t = 0; t < Catalogue().Count(); ++t) {
        EXPECT_FALSE(TypeFit::CanPlace(full, Catalogue(), t)) << t;
    }
    // A type below zero or past the end of the catalogue is answered with false, even on an empty
    // board.
    EXPECT_FALSE(TypeFit::CanPlace(board, Catalogue(), -1));
    EXPECT_FALSE(TypeFit::CanPlace(board, Catalogue(), Catalogue().Count()));

    // No cells: fits as soon as any cell is free.
    const PieceShape none;
    // Even a shape without cells needs a free cell for its head, so a full board refuses it.
    EXPECT_FALSE(full.CanPlace(none));
    EXPECT_EQ(iced.FirstFit(none), (Coord{0, 1}));
}

TYPED_TEST(BoardRules, RotationHelpsOnlyWhenATurnFits) {
    // Only a vertical gap of three is free.
    TypeParam board = MakeBoard<TypeParam>({
        "#.######",
        "#.######",
        "#.######",
        "########",
        "########",
        "########",
        "########",
        "########",
    });
    EXPECT_FALSE(TypeFit::CanPlace(board, Catalogue(), 7));  // horizontal bar
    // The turned bar matches the gap in column 1, rows 0 to 2. Type 14 fails in every turn because
    // its five cells exceed the three that are free.
    EXPECT_TRUE(TypeFit::RotatedAllCanPlace(board, Catalogue(), 7));
    EXPECT_TRUE(TypeFit::RotatedAllCanPlace(board, Catalogue(), 8));
    EXPECT_FALSE(TypeFit::RotatedAllCanPlace(board, Catalogue(), 9));
    EXPECT_FALSE(TypeFit::RotatedAllCanPlace(board, Catalogue(), 14));
}

TYPED_TEST(BoardRules, UniqueFitHintCountsHeads) {
    TypeParam board = MakeBoard<TypeParam>({
        "##.#####",
        "##.#####",
        "########",
        "########",
        "########",
        "########",
        "######..",
        "########",
    });
    // When the count is 1, last is the only place the piece can go, which is what a hint needs.
    // With several fits it is the final head in row-major order, as for the single cell below.
    const FitCount vertical = board.CountFits(*Catalogue().Shape(2));
    EXPECT_EQ(vertical.count, 1);
    EXPECT_EQ(vertical.last, (Coord{0, 2}));
    const FitCount single = board.CountFits(*Catalogue().Shape(0));
    EXPECT_EQ(single.count, 4);
    EXPECT_EQ(single.last, (Coord{6, 7}));
    EXPECT_EQ(board.CountFits(*Catalogue().Shape(9)).count, 0);
}

TYPED_TEST(BoardRules, PredictionRaisesOccupiedCellsOfCompletedLinesOnly) {
    const TypeParam board = MakeBoard<TypeParam>({
        "........",
        "........",
        "######..",
        "........",
        "........",
        "........",
        "........",
        "........",
    });
    const std::array<Coord, 2> targets = {Coord{2, 6}, Coord{2, 7}};
    const LinePrediction prediction = board.PredictLines(targets);
    ASSERT_EQ(prediction.clearRowList.size(), 1u);
    EXPECT_EQ(prediction.clearRowList[0], 2);
    EXPECT_TRUE(prediction.clearColList.empty());
    // The six low bits of row 2's byte are columns 0 to 5, the wood already there. The two target
    // cells complete the row but are still free, so they are not raised.
    EXPECT_EQ(prediction.raised, 0x3FULL << 16);
    EXPECT_EQ(board.Occupied(), 0x3FULL << 16);  // nothing was placed

    const std::array<Coord, 2> elsewhere = {Coord{3, 6}, Coord{3, 7}};
    const LinePrediction none = board.PredictLines(elsewhere);
    EXPECT_TRUE(none.clearRowList.empty());
    EXPECT_EQ(none.raised, 0u);
}

TEST(RevivalRows, MiddleRowsForEachCount) {
    struct Case {
        int k, first, end;
    };
    // The end is exclusive, so a count of 3 clears rows 2, 3 and 4. A count of 0 gives an empty
    // range, and counts above 8 are cut to the whole board.
    for (const Case c : {Case{1, 4, 5}, Case{2, 3, 5}, Case{3, 2, 5}, Case{4, 2, 6}, Case{5, 2, 7},
                         Case{0, 4, 4}, Case{8, 0, 8}, Case{12, 0, 8}}) {
        const RevivalRows rows = RevivalRows::For(c.k);
        EXPECT_EQ(rows.first, c.first) << "k = " << c.k;
        EXPECT_EQ(rows.end, c.end) << "k = " << c.k;
    }
}

TYPED_TEST(BoardRules, RevivalClearEmptiesTheRowsIceIncluded) {
    TypeParam board = MakeBoard<TypeParam>({
        "########",
        "#.#.#.#.",
        "F.......",
        "H##.....",
        "...#####",
        "########",
        "#.......",
        "########",
    });
    // The preview has to be taken before the clear and must leave the board as it was, or the two
    // lists would differ.
    const BoardCellList preview = board.ClearByRowCells(3);  // rows 2 to 4
    const BoardCellList cleared = board.ClearByRow(3);
    EXPECT_EQ(preview, cleared);
    // Rows 2, 3 and 4 hold 1 + 3 + 5 occupied cells. Ice counts like wood here and goes in one
    // step, without BreakIce.
    ASSERT_EQ(cleared.size(), 9u);
    EXPECT_EQ(cleared[0], (Coord{2, 0}));
    EXPECT_EQ(cleared[8], (Coord{4, 7}));
    for (int r = 2; r <= 4; ++r) {
        EXPECT_EQ(board.Occupied() >> (8 * r) & 0xFF, 0u) << r;
    }
    EXPECT_EQ(board.IceFull() | board.IceHalf(), 0u);
    EXPECT_EQ(board.Occupied() >> 40 & 0xFF, 0xFFu);  // row 5 untouched
}

TYPED_TEST(BoardRules, IceSeedingOccupiesFreeCellsWithTheirIce) {
    IceLayout layout;
    // An entry's index is 8 * row + column, so 9 is (1, 1) and 63 is (7, 7). The value 2 stands
    // for full ice and 1 for half ice, matching what GetIceState returns.
    layout.entries[0] = 2;
    layout.entries[9] = 1;
    layout.entries[63] = 1;
    TypeParam board;
    board.Place(std::array<Coord, 1>{Coord{7, 7}});  // already taken: left alone
    const BoardCellList seeded = board.SeedIce(layout);
    // Only two of the three entries are seeded, since (7, 7) already holds wood. That cell keeps
    // its state and gets no ice.
    ASSERT_EQ(seeded.size(), 2u);
    EXPECT_EQ(seeded[0], (Coord{0, 0}));
    EXPECT_EQ(seeded[1], (Coord{1, 1}));
    EXPECT_EQ(board.GetIceState({0, 0}), 2);
    EXPECT_EQ(board.GetIceState({1, 1}), 1);
    EXPECT_EQ(board.GetIceState({7, 7}), 0);
    EXPECT_FALSE(board.CanPlaceByCoords({0, 0}));
    board.ClearBoard();
    EXPECT_EQ(board.Occupied(), 0u);
    EXPECT_EQ(board.GetIceState({0, 0}), 0);
}

TEST(IceLayout, CountsAreExactAndPositionsDistinct) {
    engine::Random random(7);
    for (int round = 0; round < 200; ++round) {
        // The arguments after the generator are the number of full ice cells, then of half ice
        // cells. Exact totals show that no draw overwrote an earlier one.
        const IceLayout layout = IceLayout::Make(random, 1, 2);
        int full = 0, half = 0;
        for (auto entry : layout.entries) {
            full += entry == 2;
            half += entry == 1;
        }
        EXPECT_EQ(full, 1);
        EXPECT_EQ(half, 2);
    }
}

TEST(IceLayout, MoreIceThanCellsStopsAtAFullBoard) {
    engine::Random random(3);
    const IceLayout layout = IceLayout::Make(random, 60, 10);
    int full = 0, half = 0;
    for (auto entry : layout.entries) {
        full += entry == 2;
        half += entry == 1;
    }
    EXPECT_EQ(full, 60);
    // Full ice is placed first and takes 60 cells, leaving 64 - 60 = 4 for the ten half ice cells
    // asked for. Drawing on for an empty cell after that would never end.
    EXPECT_EQ(half, 4);
}

TEST(IceLayout, DrawsUntilAnEmptyCellComesUp) {
    // Scripted draws: 5, then 5 again (taken, drawn anew), then 6.
    struct Script {
        std::vector<int> values;
        std::size_t next = 0;
        // Ignores the bounds and replays the list, which makes the draws predictable. Make accepts
        // it because it only needs a matching Range.
        int Range(int, int) { return values[next++]; }
    } script{{5, 5, 6}};
    const IceLayout layout = IceLayout::Make(script, 1, 1);
    EXPECT_EQ(layout.entries[5], 2);
    EXPECT_EQ(layout.entries[6], 1);
    // Three draws for two pieces of ice: one for the full ice, one wasted on the taken cell 5 and
    // one for the half ice.
    EXPECT_EQ(script.next, 3u);
}
