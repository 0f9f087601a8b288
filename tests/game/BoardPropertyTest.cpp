#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "game/board/BoardMask.h"
#include "game/board/PlainBoard.h"
#include "game/board/ShapeCatalogue.h"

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

std::uint64_t RandomBits(engine::Random& random) {
    return static_cast<std::uint64_t>(random.NextUInt()) << 32 | random.NextUInt();
}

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

}  // namespace

class BoardMaskAgainstPlainLoops : public ::testing::TestWithParam<int> {};

TEST_P(BoardMaskAgainstPlainLoops, SameAnswersOnRandomBoardsAndShapes) {
    const ShapeCatalogue catalogue = ShapeCatalogue::Load(TESSAROO_RESOURCE_DIR);
    const int shard = GetParam();
    engine::Random random(FIRST_SEED + static_cast<std::uint64_t>(shard));
    int fitted = 0, cleared = 0, iced = 0;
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
        ASSERT_EQ(mask.PredictLines(cells), plain.PredictLines(cells)) << "case " << i;
        const ClearResult maskResult = mask.Drop(cells);
        const ClearResult plainResult = plain.Drop(cells);
        ASSERT_EQ(maskResult, plainResult) << "case " << i;
        ASSERT_EQ(mask.Occupied(), plain.Occupied()) << "case " << i;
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
}

INSTANTIATE_TEST_SUITE_P(Shards, BoardMaskAgainstPlainLoops, ::testing::Range(0, SHARDS));
