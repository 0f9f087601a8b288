#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/board/BoardMask.h"
#include "game/board/PlainBoard.h"
#include "game/board/ShapeCatalogue.h"
#include "game/board/TypeFit.h"
#include "game/dealing/DealDraw.h"
#include "game/dealing/PlainDealDraw.h"
#include "tests/support/DividedRandom.h"
#include "tests/support/RandomBits.h"

using namespace Tessaroo;

namespace {

#ifdef TESSAROO_SANITIZED
constexpr int CASES = 4000;
#else
constexpr int CASES = 200000;
#endif
// Run as this many tests, each with generators of its own, so ctest spreads
// them over the cores.
constexpr int SHARDS = 4;
constexpr int SHARD_CASES = CASES / SHARDS;
static_assert(CASES % SHARDS == 0);
constexpr std::uint64_t FIRST_SEED = 20261225;

// From empty to full, mostly crowded, so that rescues run often.
std::uint64_t RandomBoard(engine::Random& random) {
    switch (random.Range(0, 6)) {
        case 0:
            return 0;
        case 1:
            return ~0ULL;
        case 2:
            return RandomBits(random);
        case 3:
            return RandomBits(random) | RandomBits(random);
        default:
            return RandomBits(random) | RandomBits(random) | RandomBits(random);
    }
}

// Bands as sound data has them and as a broken file might: gaps, overlaps,
// open ends, bands that end before they start, empty bands, long lists (more than one word of
// tickets), runs of one type, types outside the catalogue and far outside it.
DifficultyBands RandomBands(engine::Random& random) {
    std::vector<gameBlockCreatedata> datas;
    const int count = random.Range(1, 5);
    int start = random.Range(-1, 50);
    for (int i = 0; i < count; ++i) {
        gameBlockCreatedata band;
        band.ID = i + 1;
        band.minScore = random.Range(0, 6) == 0 ? -1 : start;
        band.maxScore = random.Range(0, 5) == 0 ? -1 : band.minScore + random.Range(-100, 3000);
        start = std::max(band.maxScore, 0) + random.Range(-200, 300);
        const int length = random.Range(0, 8) == 0 ? random.Range(60, 160) : random.Range(0, 56);
        for (int t = 0; t < length; ++t) {
            int type = random.Range(0, 43);
            switch (random.Range(0, 20)) {
                case 0:
                    type = random.Range(-3, 100);
                    break;
                case 1:
                    type = random.Range(12, 19);  // crowd the removed types
                    break;
                case 2:
                    type = band.blockIDs.empty() ? type : band.blockIDs.back();
                    break;
                default:
                    break;
            }
            band.blockIDs.push_back(type);
        }
        datas.push_back(std::move(band));
    }
    return DifficultyBands(std::move(datas));
}

DrawContext RandomContext(engine::Random& random, const DifficultyBands* bands) {
    DrawContext context;
    switch (random.Range(0, 8)) {
        case 0:
            context.gameType = WoodConfig::GameType::Challenge;
            break;
        case 1:
            context.diffConfigType = 0;
            break;
        case 2:
            context.bands = nullptr;  // no pool: every draw falls back
            break;
        default:
            context.bands = bands;
            break;
    }
    if (context.bands == nullptr && random.Range(0, 2) == 0) {
        context.bands = bands;
    }
    const int scores[] = {-100, 0, 199, 200, 799, 800, 2199, 2200, 3499, 3500, INT_MAX};
    context.score = random.Range(0, 3) == 0 ? scores[random.Range(0, 11)] : random.Range(0, 6000);
    return context;
}

using testsupport::ScriptedDraws;

std::string Describe(const DealResult& r) {
    std::ostringstream out;
    out << "slots " << r.slotCount << " types";
    for (int t : r.types) out << ' ' << t;
    out << " fits";
    for (bool f : r.fits) out << ' ' << f;
    out << " canPlace " << r.canPlaceCount << " rescue " << r.rescueSlot << " attempts "
        << r.rescueAttempts << " rescued " << r.rescued;
    return out.str();
}

}  // namespace

class DealDrawAgainstPlainDeal : public ::testing::TestWithParam<int> {};

// The same seed, board, pool and state give the same pieces: every deal's
// result, every fit question in order, the tickets left, the draws taken
// from the generator and the error lines, over runs of deals, single draws,
// revival draws and ticket removals that carry state from one to the next.
TEST_P(DealDrawAgainstPlainDeal, SameDealsOnRandomBoardsPoolsAndSeeds) {
    const ShapeCatalogue catalogue = ShapeCatalogue::Load(TESSAROO_RESOURCE_DIR);
    const std::vector<DifficultyBands> pools = {
        DifficultyBands::LoadPool(TESSAROO_RESOURCE_DIR, 1),
        DifficultyBands::LoadPool(TESSAROO_RESOURCE_DIR, 2),
        DifficultyBands::LoadPool(TESSAROO_RESOURCE_DIR, 3)};
    const int shard = GetParam();
    engine::Random random(FIRST_SEED + static_cast<std::uint64_t>(shard));
    int rescues = 0, rescued = 0, emptyDraws = 0, revivals = 0;
    for (int run = 0; run < SHARD_CASES / 10; ++run) {
        const DifficultyBands bands =
            random.Range(0, 2) == 0 ? pools[random.Range(0, 3)] : RandomBands(random);
        const std::uint64_t seed = RandomBits(random);
        engine::Random fastRandom(seed);
        testsupport::DividedRandom plainRandom(seed);
        DealDraw fast;
        fast.UseBitDeposit(shard % 2 == 0);  // both selects, where the CPU has the deposit
        PlainDealDraw plain;
        int fastLog = 0;
        fast.SetErrorLog([&](std::string_view) { ++fastLog; });
        for (int step = 0; step < 10; ++step) {
            const std::uint64_t occupied = RandomBoard(random);
            const BoardMask maskBoard = BoardMask::FromMasks(occupied);
            const PlainBoard plainBoard = PlainBoard::FromMasks(occupied);
            const DrawContext context = RandomContext(random, &bands);
            std::vector<int> fastAsked, plainAsked;
            const auto fastFits = [&](int slot, int type) {
                fastAsked.push_back(slot * 1000 + type);
                return TypeFit::CanPlace(maskBoard, catalogue, type);
            };
            const auto plainFits = [&](int slot, int type) {
                plainAsked.push_back(slot * 1000 + type);
                return TypeFit::CanPlace(plainBoard, catalogue, type);
            };
            const std::string where = "shard " + std::to_string(shard) + " run " +
                                      std::to_string(run) + " step " + std::to_string(step);
            switch (random.Range(0, 10)) {
                case 0: {  // a piece built with a random type within the deal
                    ASSERT_EQ(fast.GetRandomBlock(fastRandom, context),
                              plain.GetRandomBlock(plainRandom, context))
                        << where;
                    break;
                }
                case 1: {  // the revival: types that fit now
                    ++revivals;
                    if (random.Range(0, 2) == 0) {
                        fast.ResetCanPlace();
                        plain.ResetCanPlace();
                    }
                    const auto fastType = [&](int type) { return fastFits(0, type); };
                    const auto plainType = [&](int type) { return plainFits(0, type); };
                    ASSERT_EQ(fast.GetRandomBlockCanPlace(fastRandom, context, fastType),
                              plain.GetRandomBlockCanPlace(plainRandom, context, plainType))
                        << where;
                    break;
                }
                case 2: {
                    const int type = random.Range(-2, 45);
                    fast.RemoveTicket(type);
                    plain.RemoveTicket(type);
                    break;
                }
                default: {
                    const int pieces = random.Range(0, 5);
                    const DealResult a = fast.CreateMethod(fastRandom, context, pieces, fastFits);
                    const DealResult b =
                        plain.CreateMethod(plainRandom, context, pieces, plainFits);
                    ASSERT_EQ(Describe(a), Describe(b)) << where;
                    rescues += b.rescueSlot >= 0 ? 1 : 0;
                    rescued += b.rescued ? 1 : 0;
                    break;
                }
            }
            ASSERT_EQ(fastAsked, plainAsked) << where;
            ASSERT_EQ(fast.From(), plain.From()) << where;
            ASSERT_EQ(fast.HasLOrN(), plain.HasLOrN()) << where;
            ASSERT_EQ(fast.CanPlaceCount(), plain.CanPlaceCount()) << where;
            ASSERT_EQ(fastLog, plain.EmptyDraws()) << where;
        }
        ASSERT_EQ(fastRandom.NextUInt(), plainRandom.NextUInt()) << "run " << run;
        emptyDraws += plain.EmptyDraws();
    }
    // The cases reach what they are meant to: rescues that end either way,
    // empty lists and revival draws.
    EXPECT_GT(rescues, SHARD_CASES / 100);
    EXPECT_GT(rescued, 0);
    EXPECT_LT(rescued, rescues);
    EXPECT_GT(emptyDraws, 0);
    EXPECT_GT(revivals, SHARD_CASES / 20);
}

INSTANTIATE_TEST_SUITE_P(Shards, DealDrawAgainstPlainDeal, ::testing::Range(0, SHARDS));

// Draws that a range rejects (below 2^32 mod its span): the dealers take the
// same turns, whatever size the list has when they come.
TEST(DealDrawAgainstPlainDeal, RejectedDrawsTakeTheSameTurns) {
    const ShapeCatalogue catalogue = ShapeCatalogue::Load(TESSAROO_RESOURCE_DIR);
    const DifficultyBands pool = DifficultyBands::LoadPool(TESSAROO_RESOURCE_DIR, 1);
    engine::Random random(FIRST_SEED);
    for (int run = 0; run < 3000; ++run) {
        const DifficultyBands bands = run % 2 == 0 ? pool : RandomBands(random);
        std::vector<std::uint32_t> draws = {random.NextUInt() | 0x80000000U};  // one always taken
        for (int i = 0, n = random.Range(1, 40); i < n; ++i) {
            draws.push_back(random.Range(0, 3) == 0
                                ? random.NextUInt()
                                : static_cast<std::uint32_t>(random.Range(0, 8)));
        }
        ScriptedDraws fastDraws(draws);
        ScriptedDraws plainDraws(draws);
        DealDraw fast;
        fast.UseBitDeposit(run % 4 < 2);
        PlainDealDraw plain;
        for (int deal = 0; deal < 4; ++deal) {
            const BoardMask board = BoardMask::FromMasks(RandomBoard(random));
            const DrawContext context = RandomContext(random, &bands);
            const auto fits = [&](int type) { return TypeFit::CanPlace(board, catalogue, type); };
            const DealResult a = fast.CreateMethod(fastDraws, context, 3, fits);
            const DealResult b = plain.CreateMethod(plainDraws, context, 3, fits);
            ASSERT_EQ(Describe(a), Describe(b)) << "run " << run << " deal " << deal;
            ASSERT_EQ(fastDraws.Taken(), plainDraws.Taken()) << "run " << run << " deal " << deal;
            ASSERT_EQ(fast.From(), plain.From()) << "run " << run << " deal " << deal;
        }
    }
}
