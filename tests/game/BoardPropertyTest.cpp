#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "game/board/BoardMask.h"
#include "game/board/MoveGen.h"
#include "game/board/PlainBoard.h"
#include "game/board/ShapeCatalogue.h"
#include "tests/support/RandomBits.h"

using namespace Tessaroo;

namespace {

#ifdef TESSAROO_SANITIZED
constexpr int CASES = 20000;
#else
constexpr int CASES = 1000000;
#endif
// The cases run as this many tests, each with a generator of its own, so
// ctest spreads them over the cores; together they are still CASES cases.
constexpr int SHARDS = 8;
constexpr int SHARD_CASES = CASES / SHARDS;
static_assert(CASES % SHARDS == 0);
constexpr std::uint64_t FIRST_SEED = 20240601;

// A board whose density ranges from almost empty to almost full.
std::uint64_t RandomBoard(engine::Random& random) {
    switch (random.Range(0, 4)) {
        case 0:
            return RandomBits(random) & RandomBits(random) & RandomBits(random);
        case 1:
            return RandomBits(random);
        case 2:
            return RandomBits(random) | RandomBits(random);
        default:
            return RandomBits(random) | RandomBits(random) | RandomBits(random);
    }
}

// Mostly catalogue shapes; otherwise up to nine distinct cells around the
// head, now and then without the head or reaching far off the board.
PieceShape RandomShape(engine::Random& random, const ShapeCatalogue& catalogue) {
    if (random.Range(0, 2) == 0) {
        return *catalogue.Shape(random.Range(0, catalogue.Count()));
    }
    const int count = random.Range(0, MAX_PIECE_CELLS + 1);
    const int reach = random.Range(0, 8) == 0 ? 9 : 3;
    std::vector<Coord> cells;
    if (count > 0 && random.Range(0, 8) != 0) {
        cells.push_back({0, 0});
    }
    while (static_cast<int>(cells.size()) < count) {
        const Coord cell{random.Range(-reach, reach + 1), random.Range(-reach, reach + 1)};
        bool known = false;
        for (const Coord& c : cells) {
            known = known || c == cell;
        }
        if (!known) {
            cells.push_back(cell);
        }
    }
    // Shuffle so the head is not always first.
    for (std::size_t i = cells.size(); i > 1; --i) {
        std::swap(cells[i - 1],
                  cells[static_cast<std::size_t>(random.Range(0, static_cast<int>(i)))]);
    }
    return PieceShape(cells);
}

// Fill whole rows and columns through the target, except the target's own
// cells, so that drops complete lines often.
std::uint64_t WithLinesThrough(std::uint64_t board, const CoordList& target,
                               engine::Random& random) {
    std::uint64_t mask = 0;
    for (const Coord& cell : target) {
        if (random.Range(0, 3) == 0) {
            board |= 0xFFULL << (8 * cell.x);
        }
        if (random.Range(0, 3) == 0) {
            board |= 0x0101010101010101ULL << cell.y;
        }
        mask |= 1ULL << cell.Index();
    }
    return board & ~mask;
}

// The lines of a loop result as row and column heads.
CompletedLines LinesOf(const FixedList<int, Globals::ROW>& rows,
                       const FixedList<int, Globals::COL>& cols) {
    CompletedLines lines;
    for (int row : rows) {
        lines.rowHeads |= 1ULL << (8 * row);
    }
    for (int col : cols) {
        lines.colHeads |= 1ULL << col;
    }
    return lines;
}

// The loops' every next board: each head of the row-major fit search, the
// drop, then the weakening of the ice it hit.
std::vector<NextBoard> PlainNextBoards(const PlainBoard& board, const PieceShape& shape) {
    std::vector<NextBoard> boards;
    for (int index = 0; index < Globals::ROW * Globals::COL; ++index) {
        const Coord head = Coord::FromIndex(index);
        if (!board.CanPlaceByCoords(head) || !board.FitsAt(shape, head)) {
            continue;
        }
        PlainBoard after = board;
        const CoordList cells = shape.At(head);
        const ClearResult result = after.Drop(cells);
        after.BreakIce(result.iceHit);
        boards.push_back({BoardMask::FromMasks(after.Occupied(), after.IceFull(), after.IceHalf()),
                          index, result.lines, result.points});
    }
    return boards;
}

bool SameNext(const NextBoard& a, const NextBoard& b) {
    return a.board.Occupied() == b.board.Occupied() && a.board.IceFull() == b.board.IceFull() &&
           a.board.IceHalf() == b.board.IceHalf() && a.head == b.head &&
           a.lineCount == b.lineCount && a.points == b.points;
}

}  // namespace

class BoardMaskAgainstPlainLoops : public ::testing::TestWithParam<int> {};

TEST_P(BoardMaskAgainstPlainLoops, SameAnswersOnRandomBoardsAndShapes) {
    const ShapeCatalogue catalogue = ShapeCatalogue::Load(TESSAROO_RESOURCE_DIR);
    const int shard = GetParam();
    engine::Random random(FIRST_SEED + static_cast<std::uint64_t>(shard));
    int fitted = 0, cleared = 0, iced = 0, moves = 0;
    // Case numbers count across the shards, so a failure names one case of all.
    for (int i = shard * SHARD_CASES; i < (shard + 1) * SHARD_CASES; ++i) {
        const PieceShape shape = RandomShape(random, catalogue);
        std::uint64_t occupied = RandomBoard(random);
        // Half the time, open a spot for the piece and fill lines through it.
        const Coord anchor = Coord::FromIndex(random.Range(0, 64));
        const CoordList spot = shape.At(anchor);
        bool spotOnBoard = true;
        for (const Coord& cell : spot) {
            spotOnBoard = spotOnBoard && cell.OnBoard();
        }
        if (spotOnBoard && random.Range(0, 2) == 0) {
            occupied = WithLinesThrough(occupied, spot, random);
        }
        const std::uint64_t iceFull =
            random.Range(0, 4) == 0 ? occupied & RandomBits(random) & RandomBits(random) : 0;
        const std::uint64_t iceHalf =
            random.Range(0, 4) == 0 ? occupied & RandomBits(random) & RandomBits(random) : 0;

        BoardMask mask = BoardMask::FromMasks(occupied, iceFull, iceHalf);
        PlainBoard plain = PlainBoard::FromMasks(occupied, iceFull, iceHalf);
        ASSERT_EQ(mask.Occupied(), plain.Occupied());
        ASSERT_EQ(mask.IceFull(), plain.IceFull());
        ASSERT_EQ(mask.IceHalf(), plain.IceHalf());

        ASSERT_EQ(mask.CanPlace(shape), plain.CanPlace(shape)) << "case " << i;
        ASSERT_EQ(mask.FirstFit(shape), plain.FirstFit(shape)) << "case " << i;
        ASSERT_EQ(mask.CountFits(shape), plain.CountFits(shape)) << "case " << i;
        ASSERT_EQ(mask.FitHeads(shape), plain.FitHeads(shape)) << "case " << i;
        ASSERT_EQ(mask.FitsAt(shape, anchor), plain.FitsAt(shape, anchor)) << "case " << i;
        // The placed piece as one shifted mask: the cells of the list, on every
        // head the shape can take, and nothing on any other.
        ASSERT_EQ(shape.CellsAt(anchor),
                  spotOnBoard && (shape.ValidHeads() >> anchor.Index() & 1ULL) != 0
                      ? BoardMask::CellsMask(spot)
                      : 0)
            << "case " << i;
        // Every next board of the piece; the loops are slow, so one case in eight.
        if (i % 8 == 0) {
            const NextBoards next = MoveGen::All(mask, shape);
            const std::vector<NextBoard> expected = PlainNextBoards(plain, shape);
            ASSERT_EQ(next.size(), expected.size()) << "case " << i;
            for (std::size_t n = 0; n < next.size(); ++n) {
                ASSERT_TRUE(SameNext(next[n], expected[n])) << "case " << i << " board " << n;
            }
            moves += static_cast<int>(next.size());
        }

        const Coord probe = Coord::FromIndex(random.Range(0, 64));
        ASSERT_EQ(BoardMask::GetClearIndex(probe.x, probe.y, spot),
                  PlainBoard::GetClearIndex(probe.x, probe.y, spot));

        // Drop on a fitting head: the first fit, or the anchor when it fits.
        std::optional<Coord> head =
            mask.FitsAt(shape, anchor) ? std::optional<Coord>(anchor) : mask.FirstFit(shape);
        if (!head) {
            continue;
        }
        ++fitted;
        const CoordList cells = shape.At(*head);
        const LinePrediction plainPrediction = plain.PredictLines(cells);
        ASSERT_EQ(mask.PredictLines(cells), plainPrediction) << "case " << i;
        ASSERT_EQ(mask.PredictMask(shape.CellsAt(*head)),
                  LinesOf(plainPrediction.clearRowList, plainPrediction.clearColList))
            << "case " << i;
        BoardMask maskOnly = mask;
        const ClearMasks masks = maskOnly.Drop(shape, *head);
        const ClearResult maskResult = mask.Drop(cells);
        const ClearResult plainResult = plain.Drop(cells);
        ASSERT_EQ(maskResult, plainResult) << "case " << i;
        ASSERT_EQ(mask.Occupied(), plain.Occupied()) << "case " << i;
        // The mask drop folds to the same lines, cells, ice and points.
        std::uint64_t clearedCells = 0;
        for (const ClearedCell& cell : plainResult.cells) {
            clearedCells |= 1ULL << cell.coord.Index();
        }
        ASSERT_EQ(masks.lines, LinesOf(plainResult.rows, plainResult.cols)) << "case " << i;
        ASSERT_EQ(masks.cells, clearedCells) << "case " << i;
        ASSERT_EQ(masks.iceHit, plainResult.iceHit) << "case " << i;
        ASSERT_EQ(masks.lineCount, plainResult.lines) << "case " << i;
        ASSERT_EQ(masks.points, plainResult.points) << "case " << i;
        ASSERT_EQ(maskOnly.Occupied(), plain.Occupied()) << "case " << i;
        ASSERT_EQ(maskOnly.IceFull(), plain.IceFull()) << "case " << i;
        ASSERT_EQ(maskOnly.IceHalf(), plain.IceHalf()) << "case " << i;
        cleared += maskResult.lines > 0;
        iced += maskResult.iceHit != 0;
        mask.BreakIce(maskResult.iceHit);
        plain.BreakIce(plainResult.iceHit);
        ASSERT_EQ(mask.IceFull(), plain.IceFull()) << "case " << i;
        ASSERT_EQ(mask.IceHalf(), plain.IceHalf()) << "case " << i;

        const int k = random.Range(0, 7);
        ASSERT_EQ(mask.ClearByRow(k), plain.ClearByRow(k)) << "case " << i;
        ASSERT_EQ(mask.Occupied(), plain.Occupied()) << "case " << i;
    }
    // The generator must reach the interesting paths, or the agreement says little.
    EXPECT_GT(fitted, SHARD_CASES / 3);
    EXPECT_GT(cleared, SHARD_CASES / 10);
    EXPECT_GT(iced, SHARD_CASES / 100);
    EXPECT_GT(moves, SHARD_CASES / 8);
}

INSTANTIATE_TEST_SUITE_P(Shards, BoardMaskAgainstPlainLoops, ::testing::Range(0, SHARDS));
