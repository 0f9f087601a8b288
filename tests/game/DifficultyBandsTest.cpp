/*
 * Checks how a score is turned into a list of tickets, how unsound bands are reported, and how
 * pool files are found and compared. The lookup tests use bands built in memory whose one ticket
 * is their own id, so the list a score gets back tells which band answered. The report tests look
 * for one phrase among the problems and ignore the rest of the wording. Only the last test reads
 * the shipped resources, where it measures each pool's tickets against the catalogue's shapes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/ShapeCatalogue.h"
#include "game/dealing/DifficultyBands.h"
#include "game/util/DataError.h"

using namespace Tessaroo;

namespace {

// The id doubles as the only ticket, which is what lets BandAt name the band from the list alone.
gameBlockCreatedata Band(int id, int minScore, int maxScore) {
    return {id, minScore, maxScore, {id}};
}

// The band a score draws from, by its single ticket; -1 for none.
int BandAt(const DifficultyBands& bands, int score) {
    // An empty list means no band here only because Band never builds one without a ticket.
    const std::vector<int> list = bands.getBlockListByScore(score);
    return list.empty() ? -1 : list.front();
}

}  // namespace

TEST(BandLookup, FirstMatchingBandInFileOrder) {
    struct Case {
        std::vector<gameBlockCreatedata> bands;
        int score;
        int expected;
    };
    // Both ends of a band belong to it: 99 draws from band 1 and 100 from band 2. A -1 leaves that
    // end open, so 5000 still falls in band 3 and -10 in a band whose minimum is -1.
    const std::vector<Case> cases = {
        {{Band(1, 0, 99), Band(2, 100, 299), Band(3, 300, -1)}, 99, 1},
        {{Band(1, 0, 99), Band(2, 100, 299), Band(3, 300, -1)}, 100, 2},
        {{Band(1, 0, 99), Band(2, 100, 299), Band(3, 300, -1)}, 5000, 3},
        {{Band(1, -1, 50), Band(2, 51, -1)}, -10, 1},
        {{Band(1, -1, 50), Band(2, 51, -1)}, 50, 1},
        {{Band(1, -1, 50), Band(2, 51, -1)}, 51, 2},
        {{Band(1, 0, 100), Band(2, 50, 200)}, 75, 1},  // overlap: the earlier band wins
        {{Band(1, 0, 100), Band(2, 50, 200)}, 150, 2},
        {{Band(1, 0, 100), Band(2, 200, 300)}, 150, -1},  // gap
        {{Band(1, 0, 100), Band(2, 200, 300)}, 301, -1},
        {{}, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BandAt(DifficultyBands(c.bands), c.score), c.expected) << "score " << c.score;
    }
}

TEST(BandLookup, ReturnedListIsTheCallersOwn) {
    const DifficultyBands bands({{1, 0, -1, {0, 0, 12}}});
    // The edits turn this list into 0, 12, 40. The second lookup must still give 0, 0, 12, with
    // the repeated ticket kept.
    std::vector<int> list = bands.getBlockListByScore(10);
    list.erase(list.begin());
    list.push_back(40);
    EXPECT_EQ(bands.getBlockListByScore(10), (std::vector<int>{0, 0, 12}));
}

TEST(BandProblems, GapsUnknownTypesEmptyAndDescendingBands) {
    // The argument is the number of types, so 42 is the last valid one, and 43 and -1 below are
    // both reported.
    EXPECT_TRUE(DifficultyBands({{1, 0, 99, {0}}, {2, 100, -1, {42}}}).Problems(43).empty());
    const auto has = [](const std::vector<std::string>& problems, const std::string& text) {
        for (const std::string& p : problems) {
            if (p.find(text) != std::string::npos) return true;
        }
        return false;
    };
    // The report names the first score left out: 100 when the next band starts at 150, 0 when the
    // first starts at 10, and 100 again when the last band closes at 99.
    EXPECT_TRUE(has(DifficultyBands({{1, 0, 99, {0}}, {2, 150, -1, {1}}}).Problems(43),
                    "no band covers score 100"));
    EXPECT_TRUE(has(DifficultyBands({{1, 10, -1, {0}}}).Problems(43), "no band covers score 0"));
    EXPECT_TRUE(has(DifficultyBands({{1, 0, 99, {0}}}).Problems(43), "no band covers score 100"));
    EXPECT_TRUE(has(DifficultyBands({{1, 0, -1, {43}}}).Problems(43), "type 43"));
    EXPECT_TRUE(has(DifficultyBands({{1, 0, -1, {-1}}}).Problems(43), "type -1"));
    EXPECT_TRUE(has(DifficultyBands({{1, 0, -1, {}}}).Problems(43), "no types"));
    EXPECT_TRUE(
        has(DifficultyBands({{1, 100, -1, {0}}, {2, 0, 99, {0}}}).Problems(43), "starts below"));
    EXPECT_TRUE(has(DifficultyBands().Problems(43), "no bands"));
}

TEST(PoolFiles, NameAndMissingFile) {
    EXPECT_EQ(DifficultyBands::PoolResourceName(1), "json/ideas1_gameBlockCreatedata");
    // A plain try block instead of EXPECT_THROW, because the message has to be read for the full
    // path.
    try {
        DifficultyBands::LoadPool("/nonexistent", 7);
        ADD_FAILURE() << "loaded a missing pool";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/json/ideas7_gameBlockCreatedata.json"),
                  std::string::npos);
    }
}

TEST(PoolFiles, ShippedPoolsAreSoundAndPoolOneIsTheGentlest) {
    const ShapeCatalogue catalogue = ShapeCatalogue::Load(TESSAROO_RESOURCE_DIR);
    std::vector<DifficultyBands> pools;
    for (int pool = 1; pool <= 3; ++pool) {
        pools.push_back(DifficultyBands::LoadPool(TESSAROO_RESOURCE_DIR, pool));
        const std::vector<std::string> problems = pools.back().Problems(catalogue.Count());
        // The message is only built when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(problems.empty()) << "pool " << pool << ": " << problems.front();
    }
    // Average cells per ticket: no pool deals smaller pieces than the one
    // before it at any stage of a round, and pool 1 starts small.
    const auto meanCells = [&](const DifficultyBands& pool, int score) {
        // A repeated ticket counts each time it is listed, as it does in a draw. An empty list
        // would give 0 / 0, a NaN that fails every comparison below.
        const std::vector<int> tickets = pool.getBlockListByScore(score);
        double cells = 0;
        for (int type : tickets) {
            cells += catalogue.Shape(type)->CellCount();
        }
        return cells / static_cast<double>(tickets.size());
    };
    // Neighbouring pools may tie at a single score, but the strict checks on the totals need them
    // to differ at one score at least.
    std::vector<double> total(pools.size(), 0.0);
    for (int score : {0, 100, 250, 500, 800, 1200, 2000, 3000, 5000, 20000}) {
        EXPECT_LE(meanCells(pools[0], score), meanCells(pools[1], score)) << score;
        EXPECT_LE(meanCells(pools[1], score), meanCells(pools[2], score)) << score;
        for (std::size_t p = 0; p < pools.size(); ++p) {
            total[p] += meanCells(pools[p], score);
        }
    }
    EXPECT_LT(total[0], total[1]);
    EXPECT_LT(total[1], total[2]);
    EXPECT_LT(meanCells(pools[0], 0), 3.5);
    EXPECT_GT(meanCells(pools[0], 5000), meanCells(pools[0], 0));  // it does get harder
}
