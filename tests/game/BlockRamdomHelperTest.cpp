/*
 * Runs BlockRamdomHelper, which deals pieces into tray slots, on fakes that log each call, and
 * compares the outcome with a plain DealDraw given the same seed, data and board. Table wires the
 * parts together: a temporary resource folder, the app with its seeded random, a board mask, a
 * fake round and four fake slots. Tests set the mask, score or game type first and then deal,
 * because the dealer reads them at that moment. Random numbers are used up in order, so a
 * comparison with the reference holds for the first deal of a new Table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Random.h"
#include "game/board/BlockTypeConfig.h"
#include "game/board/BoardMask.h"
#include "game/board/TypeFit.h"
#include "game/dealing/BlockRamdomHelper.h"
#include "game/dealing/DealDraw.h"
#include "game/dealing/DifficultyBands.h"
#include "game/dealing/MaskDealBoard.h"
#include "tests/support/DealTestResources.h"

using namespace Tessaroo;
using dealtest::BarLength;

namespace {

// Number of bar shapes written to the temporary catalogue. A type without a shape would be built
// with no cells by FakeSlot.
constexpr int TYPE_COUNT = 43;

// Everything occupied but `free` cells of row 0 from column 0.
BoardMask FreeRun(int free) {
    // Bit c stands for column c of row 0 and a set bit means occupied. FreeRun(2) clears bits 0
    // and 1, and FreeRun(0) leaves the board full.
    std::uint64_t occupied = ~0ULL;
    for (int c = 0; c < free; ++c) {
        occupied &= ~(1ULL << c);
    }
    return BoardMask::FromMasks(occupied);
}

// Plain fields a test may change between deals; the next deal sees the new values.
struct FakeRound : IDealRound {
    int score = 0;
    WoodConfig::GameType gameType = WoodConfig::GameType::Default;
    int GetCurScore() const override { return score; }
    WoodConfig::GameType GetGameType() const override { return gameType; }
};

// A piece that writes every call into the shared log and counts the cells it
// holds, so cells dropped without DeleteGrids show up as a leak.
struct FakeSlot : IDealSlot {
    // The log, the builds and the cell total are shared by all slots of a Table, so the order of
    // calls across slots is kept as well.
    FakeSlot(int id, std::vector<std::string>& log, std::vector<std::pair<int, int>>& builds,
             int& cellsOut, const ShapeCatalogue& catalogue)
        : id(id), log(log), builds(builds), cellsOut(cellsOut), catalogue(catalogue) {}

    void SetIndex(int value) override {
        index = value;
        Log("SetIndex " + std::to_string(value));
    }
    void ClearBlock() override {
        // Forgets the cells without taking them off the shared total. Clearing a slot that holds 3
        // cells before DeleteGrids leaves cellsOut 3 too high, and the comparison with CellsHeld
        // fails.
        held = 0;
        type = -1;
        Log("ClearBlock");
    }
    void DeleteGrids() override {
        cellsOut -= held;
        held = 0;
        Log("DeleteGrids");
    }
    void CreateNext(bool move, int targetType, std::string_view) override {
        type = targetType;
        if (const PieceShape* shape = catalogue.Shape(targetType)) {
            // Assigned, not added: building twice without DeleteGrids in between also leaves the
            // old cells in the shared total.
            held = shape->CellCount();
            cellsOut += held;
        }
        builds.emplace_back(id, targetType);
        // The flag is written as 1 or 0, which is the form the expected lines use.
        Log("CreateNext move=" + std::to_string(move) + " type=" + std::to_string(targetType));
    }
    void SetGray(bool gray, bool check) override {
        isGray = gray;
        ++grayCalls;
        Log("SetGray " + std::to_string(gray) + " " + std::to_string(check));
    }
    void Log(const std::string& line) { log.push_back(std::to_string(id) + " " + line); }

    int id;
    std::vector<std::string>& log;
    std::vector<std::pair<int, int>>& builds;
    int& cellsOut;
    const ShapeCatalogue& catalogue;
    // Stays -1 until SetIndex is called, which shows whether a deal touched the slot.
    int index = -1;
    int type = -1;
    int held = 0;
    bool isGray = false;
    int grayCalls = 0;
};

// One round's dealer on a catalogue of bars, with the tray and hold box as
// fakes and the board as a mask the test sets.
struct Table {
    // The folder must be written before the app that reads it. Members are built in the order they
    // are declared, so `dir` has to stay ahead of `app`.
    Table(const std::string& poolJson, std::uint64_t seed)
        : dir(Folder(poolJson)), app(engine::AppConfig{.resourceDir = dir, .seed = seed}) {
        const ShapeCatalogue& catalogue = BlockTypeConfig::Instance(app).Catalogue();
        // The board works on the Table's own mask, so a test can set the mask after construction
        // and before dealing.
        board = std::make_unique<MaskDealBoard>(mask, catalogue);
        // Slots 0 to 2 are the tray and slot 3 is the hold box.
        for (int i = 0; i < 4; ++i) {
            // Each slot has its own heap object, so the plain pointers in blockList stay valid
            // while the vector grows.
            slots.push_back(std::make_unique<FakeSlot>(i, log, builds, cellsOut, catalogue));
            blockList.push_back(slots.back().get());
        }
        dealer = std::make_unique<BlockRamdomHelper>(app, *board, blockList, round);
    }

    static dealtest::fs::path Folder(const std::string& poolJson) {
        const auto dir = dealtest::FreshDir("dealer");
        testsupport::WriteText(dir / "blockType.json", dealtest::BarCatalogue(TYPE_COUNT));
        dealtest::WritePool(dir, 1, poolJson);
        return dir;
    }

    // Cells the slots know they hold. It equals cellsOut as long as each old piece was given back
    // before being replaced.
    int CellsHeld() const {
        int sum = 0;
        for (const auto& slot : slots) sum += slot->held;
        return sum;
    }
    int BuildsOf(int slot) const {
        return static_cast<int>(std::count_if(builds.begin(), builds.end(),
                                              [&](const auto& b) { return b.first == slot; }));
    }

    dealtest::fs::path dir;
    engine::App app;
    BoardMask mask;
    FakeRound round;
    std::vector<std::string> log;
    std::vector<std::pair<int, int>> builds;  // (slot, type) in call order
    int cellsOut = 0;
    std::unique_ptr<MaskDealBoard> board;
    std::vector<std::unique_ptr<FakeSlot>> slots;
    std::vector<IDealSlot*> blockList;
    // Declared last and therefore destroyed first, while the board, slots and round it refers to
    // still exist.
    std::unique_ptr<BlockRamdomHelper> dealer;
};

// The core dealer on the same seed, data and board: what the round's dealer
// must reproduce exactly.
struct Reference {
    DealResult result;
    std::vector<std::pair<int, int>> builds;
};
Reference ReferenceDeal(const dealtest::fs::path& dir, std::uint64_t seed, const BoardMask& mask,
                        int score = 0) {
    const ShapeCatalogue catalogue = ShapeCatalogue::Load(dir);
    const DifficultyBands bands = DifficultyBands::LoadPool(dir, 1);
    // A new generator from the same seed, so the draws match a Table whose dealer has not dealt
    // yet.
    engine::Random random(seed);
    DealDraw draw;
    Reference reference;
    reference.result =
        draw.CreateMethod(random, DrawContext{WoodConfig::GameType::Default, 1, score, &bands}, 4,
                          [&](int slot, int type) {
                              // Called for each build, rescue attempts included. Its answer tells
                              // the draw whether the type fits, which decides if a rescue starts
                              // and when it stops.
                              reference.builds.emplace_back(slot, type);
                              return TypeFit::CanPlace(mask, catalogue, type);
                          });
    return reference;
}

const std::string WIDE_POOL = dealtest::Pool({dealtest::Band(1, 0, -1, {1, 2, 3, 4, 5, 6, 7, 8})});

}  // namespace

// Each slot is emptied, numbered, built and coloured before the next one starts. DeleteGrids has
// to come before ClearBlock, which forgets what the slot held.
TEST(BlockRamdomHelper, DealsTheThreeTraySlotsInOrderAndLeavesTheHoldBox) {
    Table table(WIDE_POOL, 7);
    const Reference reference = ReferenceDeal(table.dir, 7, table.mask);
    table.dealer->CreateMethod(true);

    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) {
        const std::string slot = std::to_string(i) + " ";
        const int type = reference.result.types[static_cast<std::size_t>(i)];
        expected.push_back(slot + "DeleteGrids");
        expected.push_back(slot + "ClearBlock");
        expected.push_back(slot + "SetIndex " + std::to_string(i));
        expected.push_back(slot + "CreateNext move=1 type=" + std::to_string(type));
        // Not gray, since the board is empty and each dealt type fits.
        expected.push_back(slot + "SetGray 0 1");
    }
    // Compares the complete log, so an extra call or one to the hold box fails as well.
    EXPECT_EQ(table.log, expected);
    EXPECT_EQ(table.dealer->CanPlaceCount(), 3);
    // -1 means that no slot had to be rescued.
    EXPECT_EQ(table.dealer->LastDeal().rescueSlot, -1);
    EXPECT_EQ(table.slots[3]->index, -1) << "a deal never touches the hold box";
    EXPECT_EQ(table.cellsOut, table.CellsHeld());

    // The next deal starts over and passes `move` through.
    table.log.clear();
    table.dealer->CreateMethod(false);
    EXPECT_EQ(table.BuildsOf(3), 0);
    EXPECT_EQ(std::count(table.log.begin(), table.log.end(), "0 DeleteGrids"), 1);
    for (const std::string& line : table.log) {
        EXPECT_EQ(line.find("move=1"), std::string::npos) << line;
    }
    EXPECT_EQ(table.cellsOut, table.CellsHeld()) << "the first deal's cells went back to the pool";
}

TEST(BlockRamdomHelper, RescueRebuildsOneSlotUntilTheFirstFit) {
    // Only bar type 1 (two cells) and type 0 fit a free run of two; the
    // pool's 2, 3 and 4 are longer.
    const std::string pool = dealtest::Pool({dealtest::Band(1, 0, -1, {2, 3, 4, 1})});
    const BoardMask mask = FreeRun(2);
    const dealtest::fs::path probeDir = Table::Folder(pool);
    std::uint64_t seed = 0;
    Reference reference;
    // Looks for a seed whose rescue misses at least once. The loop ends as soon as one is found,
    // so `reference` still holds the deal of that seed.
    for (std::uint64_t s = 1; s < 500 && seed == 0; ++s) {
        reference = ReferenceDeal(probeDir, s, mask);
        if (reference.result.rescued && reference.result.rescueAttempts >= 2) seed = s;
    }
    ASSERT_NE(seed, 0u) << "no seed gives a rescue that misses before it fits";

    Table table(pool, seed);
    // Set before the deal, so the dealer judges each fit against the same board as the reference.
    table.mask = mask;
    table.dealer->CreateMethod(true);

    EXPECT_EQ(table.builds, reference.builds);
    const DealResult& deal = table.dealer->LastDeal();
    EXPECT_EQ(deal.rescueSlot, reference.result.rescueSlot);
    // Counts the slots that fitted as first dealt; the rescued piece does not raise it.
    EXPECT_EQ(table.dealer->CanPlaceCount(), 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        const FakeSlot& slot = *table.slots[static_cast<std::size_t>(i)];
        // The colour is set once per slot, so the rescue rebuilds do not set it again.
        EXPECT_EQ(slot.grayCalls, 1);
        EXPECT_TRUE(slot.isGray) << "nothing fitted as first dealt";
        // One build from the deal plus one per attempt: a rescue that fits at its second attempt
        // makes three builds for that slot.
        EXPECT_EQ(table.BuildsOf(i), i == deal.rescueSlot ? 1 + deal.rescueAttempts : 1);
    }
    // Every attempt before the last missed; the last fits and is the slot's type.
    std::vector<int> attempts;
    for (const auto& [slot, type] : table.builds) {
        if (slot == deal.rescueSlot) attempts.push_back(type);
    }
    attempts.erase(attempts.begin());  // the first deal of the slot
    // Stops before the last entry, which is the one that must fit.
    for (std::size_t i = 0; i + 1 < attempts.size(); ++i) {
        EXPECT_FALSE(table.board->CanPlace(attempts[i])) << "attempt " << i + 1;
    }
    EXPECT_TRUE(table.board->CanPlace(attempts.back()));
    EXPECT_EQ(table.slots[static_cast<std::size_t>(deal.rescueSlot)]->type, attempts.back());
    EXPECT_EQ(table.cellsOut, table.CellsHeld()) << "each rebuild returned the old cells";
}

TEST(BlockRamdomHelper, TheTenthAttemptIsTypeZero) {
    struct Case {
        const char* name;
        int freeCells;
        bool rescued;
    };
    // The pool's types 1 to 3 are all longer than one cell, so nothing but type 0 can fit a single
    // free cell. On a full board even that fails, yet the slot still ends with type 0.
    for (const Case& c : {Case{"one free cell", 1, true}, Case{"full board", 0, false}}) {
        SCOPED_TRACE(c.name);
        Table table(dealtest::Pool({dealtest::Band(1, 0, -1, {1, 2, 3})}), 11);
        table.mask = FreeRun(c.freeCells);
        table.dealer->CreateMethod(true);
        const DealResult& deal = table.dealer->LastDeal();
        ASSERT_GE(deal.rescueSlot, 0);
        EXPECT_EQ(deal.rescueAttempts, DealDraw::RESCUE_ATTEMPTS);
        EXPECT_EQ(deal.rescued, c.rescued);
        for (int i = 0; i < 3; ++i) {
            // One first build plus ten attempts for the rescued slot, a single build for the
            // others.
            EXPECT_EQ(table.BuildsOf(i), i == deal.rescueSlot ? 11 : 1) << "slot " << i;
        }
        EXPECT_EQ(table.builds.back(), std::make_pair(deal.rescueSlot, 0));
        for (std::size_t i = 0; i + 1 < table.builds.size(); ++i) {
            EXPECT_NE(table.builds[i].second, 0) << "type 0 comes only as the last resort";
        }
        EXPECT_EQ(table.cellsOut, table.CellsHeld());
    }
}

TEST(BlockRamdomHelper, ChallengeDealsOnlyItsSixteenTypesWhateverThePool) {
    // The pool offers only type 4, which the challenge list lacks.
    Table table(dealtest::Pool({dealtest::Band(1, 0, -1, {4})}), 3);
    table.round.gameType = WoodConfig::GameType::Challenge;
    const std::set<int> listed(DealDraw::FROM_CHALLENGE.begin(), DealDraw::FROM_CHALLENGE.end());
    std::set<int> seen;
    // 100 deals of three pieces give 300 draws from sixteen types, enough with this fixed seed for
    // each of them to turn up.
    for (int deal = 0; deal < 100; ++deal) {
        table.builds.clear();
        table.dealer->CreateMethod(false);
        // Exactly three builds, because the empty board leaves nothing to rescue.
        ASSERT_EQ(table.builds.size(), 3u);
        for (const auto& [slot, type] : table.builds) {
            EXPECT_TRUE(listed.contains(type)) << "type " << type;
            seen.insert(type);
        }
    }
    // Equality works both ways: no type from outside the list, and none of the listed ones left
    // out.
    EXPECT_EQ(seen, listed);
}

TEST(BlockRamdomHelper, DrawsFromTheBandOfTheRoundsScoreAtEachDeal) {
    Table table(dealtest::Pool({dealtest::Band(1, 0, 99, {5}), dealtest::Band(2, 100, 199, {6})}),
                5);
    std::vector<std::string> errors;
    table.dealer->SetErrorLog([&](std::string_view line) { errors.emplace_back(line); });
    // Sets the score, deals once and returns the distinct types built. Builds are cleared first so
    // that earlier deals do not mix in.
    const auto dealt = [&](int score) {
        table.round.score = score;
        table.builds.clear();
        table.dealer->CreateMethod(false);
        std::set<int> types;
        for (const auto& build : table.builds) types.insert(build.second);
        return types;
    };
    EXPECT_EQ(dealt(50), std::set<int>{5});
    EXPECT_EQ(dealt(150), std::set<int>{6});
    EXPECT_TRUE(errors.empty());
    // Past the last band the list is empty: the error line, then types 0 to 4.
    for (int type : dealt(500)) {
        // A score of 500 lies above the last band, which ends at 199, so the types come from the
        // fallback range.
        EXPECT_GE(type, 0);
        EXPECT_LT(type, DealDraw::FALLBACK_TYPES);
    }
    // One error line for each of the three slots drawn. The range of the loop above is evaluated
    // once, so there was just one such deal.
    EXPECT_EQ(errors, std::vector<std::string>(3, std::string(DealDraw::EMPTY_DRAW_LOG)));
}

TEST(BlockRamdomHelper, RevivalDrawOffersOnlyTypesThatFitNow) {
    struct Case {
        const char* name;
        WoodConfig::GameType gameType;
        int diffConfigType;
        int score;
    };
    const Case cases[] = {
        {"classic pool", WoodConfig::GameType::Default, 1, 0},
        {"score-widened range", WoodConfig::GameType::Default, 0, 0},
        {"score-widened range at 2200", WoodConfig::GameType::Default, 0, 2200},
        {"challenge", WoodConfig::GameType::Challenge, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table table(WIDE_POOL, 13);
        table.round.gameType = c.gameType;
        table.round.score = c.score;
        table.app.Extension<WoodConfig>().diffConfigType = c.diffConfigType;
        // The types the draw may try, and those a free run of `run` takes.
        std::vector<int> tried;
        // Checked before diffConfigType, since a challenge draws from its own list whatever that
        // setting says.
        if (c.gameType == WoodConfig::GameType::Challenge) {
            tried.assign(DealDraw::FROM_CHALLENGE.begin(), DealDraw::FROM_CHALLENGE.end());
        } else {
            // A non-zero setting offers types up to and including MAX_BLOCK_TYPE. With zero the
            // upper end depends on the score, hence the two cases at 0 and 2200.
            const int end = c.diffConfigType != 0 ? Globals::MAX_BLOCK_TYPE + 1
                                                  : DealDraw::GetMaxBlockType(c.score);
            for (int t = 0; t < end; ++t) tried.push_back(t);
        }
        const auto fitting = [&](int run) {
            std::multiset<int> types;
            for (int t : tried) {
                // The only free cells are one run in row 0, so a bar fits exactly when it is no
                // longer than that run.
                if (BarLength(t) <= run) types.insert(t);
            }
            return types;
        };

        for (int run : {2, 3}) {
            SCOPED_TRACE("free run " + std::to_string(run));
            table.mask = FreeRun(run);
            // Must follow the change of mask, so that the draw starts over with the types that fit
            // the new board.
            table.dealer->ResetCanPlace();
            const std::multiset<int> expected = fitting(run);
            // A multiset, so a type drawn twice in place of another shows up as a difference.
            std::multiset<int> drawn;
            int last = -1;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                last = table.dealer->GetRandomBlockCanPlace();
                drawn.insert(last);
            }
            EXPECT_EQ(drawn, expected) << "each fitting type once";
            // Once each fitting type has been drawn, further calls repeat the final one instead of
            // running dry.
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(table.dealer->GetRandomBlockCanPlace(), last) << "the last one stays";
            }
        }
    }
}
