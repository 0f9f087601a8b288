/*
 * Pins down how pieces are dealt: which types a draw may give, what then leaves the draw list, and
 * when a slot is rescued. The DrawContext decides where the list comes from: a band, a range
 * widened by score, or the challenge set. The dealer keeps that list from draw to draw until it
 * runs empty or is reset, so the order of calls is part of what is tested. Scripted draws follow
 * one exact path through the list, while seeded random runs check a rule over many draws. Whether
 * a piece fits is decided by a callback, which some tests also use to record the types asked
 * about.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/dealing/DealDraw.h"

using namespace Tessaroo;

namespace {

// Draws given in advance; a draw outside the asked range, or one more than
// scripted, fails the test.
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::vector<int> values) : _values(std::move(values)) {}
    // Most scripted values are indexes into the dealer's current list, so a 3 that passes the
    // range check also shows that the list held at least four entries.
    int Range(int minInclusive, int maxExclusive) {
        if (_next >= _values.size()) {
            ADD_FAILURE() << "unscripted draw in [" << minInclusive << ", " << maxExclusive << ")";
            // Lets the test run on after the failure is recorded, without reading past the end of
            // the script.
            return minInclusive;
        }
        const int value = _values[_next++];
        EXPECT_GE(value, minInclusive);
        EXPECT_LT(value, maxExclusive);
        return value;
    }
    // Range catches a draw too many; this catches a draw too few.
    bool Done() const { return _next == _values.size(); }

private:
    std::vector<int> _values;
    std::size_t _next = 0;
};

DifficultyBands OneBand(std::vector<int> types) {
    // Score 0, the default in Classic, falls in this band, so the -1 does not act as an ordinary
    // upper bound.
    return DifficultyBands({gameBlockCreatedata{1, 0, -1, std::move(types)}});
}

// The context holds only the address of bands, so pass an object that lives until the draws are
// done, not a temporary.
DrawContext Classic(const DifficultyBands& bands, int score = 0) {
    return {WoodConfig::GameType::Default, 1, score, &bands};
}

}  // namespace

TEST(DealDraw, GroupFourteenToEighteenLeavesTogetherAndHighTypesOnce) {
    const DifficultyBands bands = OneBand({0, 0, 12, 14, 15, 16});
    DealDraw dealer;
    dealer.ResetDeal();
    // Index 3 is the 14, which takes 15 and 16 out with it and leaves {0, 0, 12}. Index 2 then
    // gives the 12, which goes out too, and index 0 gives a 0, which stays.
    ScriptedRandom random({3, 2, 0});
    EXPECT_EQ(dealer.GetRandomBlock(random, Classic(bands)), 14);
    EXPECT_EQ(dealer.From(), (std::vector<int>{0, 0, 12}));
    EXPECT_TRUE(dealer.HasLOrN());
    EXPECT_EQ(dealer.GetRandomBlock(random, Classic(bands)), 12);
    EXPECT_EQ(dealer.From(), (std::vector<int>{0, 0}));
    EXPECT_EQ(dealer.GetRandomBlock(random, Classic(bands)), 0);
    EXPECT_EQ(dealer.From(), (std::vector<int>{0, 0}));  // 0 to 11 are never taken out
    EXPECT_TRUE(random.Done());
    // The band still has all six entries: the dealer removes from a list of its own, so later
    // deals start from full data.
    EXPECT_EQ(bands.Datas()[0].blockIDs, (std::vector<int>{0, 0, 12, 14, 15, 16}));
}

TEST(DealDraw, SecondGroupTicketTakesNothingOut) {
    const DifficultyBands bands = OneBand({14, 14, 18, 17, 3});
    DealDraw dealer;
    dealer.ResetDeal();
    // Index 0 each time. The first 14 takes out one 14, the 18 and the 17, leaving {14, 3}. From
    // then on the group counts as drawn, and another 14 changes nothing.
    ScriptedRandom random({0, 0, 0});
    EXPECT_EQ(dealer.GetRandomBlock(random, Classic(bands)), 14);
    EXPECT_EQ(dealer.From(), (std::vector<int>{14, 3}));
    EXPECT_EQ(dealer.GetRandomBlock(random, Classic(bands)), 14);
    EXPECT_EQ(dealer.From(), (std::vector<int>{14, 3}));
    EXPECT_EQ(dealer.GetRandomBlock(random, Classic(bands)), 14);
    // A new deal starts over: full tickets, group not yet drawn.
    dealer.ResetDeal();
    // The list stays empty after a reset until the next draw fills it.
    EXPECT_TRUE(dealer.From().empty());
    EXPECT_FALSE(dealer.HasLOrN());
}

TEST(DealDraw, ListRunningEmptyRefillsFromTheBand) {
    const DifficultyBands bands = OneBand({20, 21});
    DealDraw dealer;
    dealer.ResetDeal();
    // Index 1 takes the 21 and index 0 the 20. The last index 1 is in range only if the list is
    // back to two entries.
    ScriptedRandom random({1, 0, 1});
    EXPECT_EQ(dealer.GetRandomBlock(random, Classic(bands)), 21);
    EXPECT_EQ(dealer.GetRandomBlock(random, Classic(bands)), 20);
    EXPECT_TRUE(dealer.From().empty());
    EXPECT_EQ(dealer.GetRandomBlock(random, Classic(bands)), 21);  // refilled
    EXPECT_EQ(dealer.From(), (std::vector<int>{20}));
}

TEST(DealDraw, ScoreWidenedRange) {
    struct Case {
        // m is exclusive: the list holds types 0 to m - 1.
        int score, m;
    };
    // Scores sit on both sides of the steps: 799 gives 19 and 800 gives 21, 2199 gives 33 and 2200
    // gives 34. A negative score counts like 0, and 34 still holds at INT_MAX.
    for (const Case c :
         {Case{-50, 19}, Case{0, 19}, Case{799, 19}, Case{800, 21}, Case{999, 21}, Case{1000, 23},
          Case{2000, 33}, Case{2199, 33}, Case{2200, 34}, Case{100000, 34}, Case{INT_MAX, 34}}) {
        EXPECT_EQ(DealDraw::GetMaxBlockType(c.score), c.m) << c.score;
        DealDraw dealer;
        dealer.ResetDeal();
        // Draws type 0, which is never taken out, so the whole list can be compared afterwards.
        ScriptedRandom random({0});
        // The 0 in second place selects the range by score, which needs no bands, so the pointer
        // is null.
        const DrawContext context{WoodConfig::GameType::Default, 0, c.score, nullptr};
        EXPECT_EQ(dealer.GetRandomBlock(random, context), 0);
        std::vector<int> expected(static_cast<std::size_t>(c.m));
        for (int t = 0; t < c.m; ++t) {
            expected[static_cast<std::size_t>(t)] = t;
        }
        EXPECT_EQ(dealer.From(), expected) << c.score;
    }
}

TEST(DealDraw, ChallengeDealsOnlyItsSixteenTypes) {
    const std::set<int> allowed(DealDraw::FROM_CHALLENGE.begin(), DealDraw::FROM_CHALLENGE.end());
    // The set drops duplicates, so this counts distinct types.
    ASSERT_EQ(allowed.size(), 16u);
    // Passed in so that the challenge deal has a band list to ignore.
    const DifficultyBands unused = OneBand({30});
    const DrawContext context{WoodConfig::GameType::Challenge, 1, 5000, &unused};
    DealDraw dealer;
    engine::Random random(11);
    std::set<int> seen;
    for (int deal = 0; deal < 2000; ++deal) {
        // Fitting only now and then, so rescues draw too.
        const DealResult result =
            dealer.CreateMethod(random, context, 3, [&](int type) { return type % 7 == 0; });
        for (int slot = 0; slot < result.slotCount; ++slot) {
            const int type = result.types[static_cast<std::size_t>(slot)];
            EXPECT_TRUE(allowed.count(type)) << type;
            seen.insert(type);
        }
    }
    // Equality works both ways: nothing outside the sixteen was dealt, and over 2000 deals each of
    // them turned up.
    EXPECT_EQ(seen, allowed);
}

TEST(DealDraw, RescueRebuildsOneSlotTenTimesTheTenthAsTypeZero) {
    // The band has no 0, so a 0 among the asked types can come only from the last rescue attempt.
    const DifficultyBands bands = OneBand({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 19, 20});
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        engine::Random random(seed);
        DealDraw dealer;
        std::vector<int> asked;
        // Nothing ever fits, which forces the rescue through all its attempts. Four pieces are
        // requested, but a deal has three slots.
        const DealResult result = dealer.CreateMethod(random, Classic(bands), 4, [&](int type) {
            asked.push_back(type);
            return false;
        });
        ASSERT_EQ(result.slotCount, 3);
        ASSERT_EQ(asked.size(), 13u);  // three dealt, ten attempts
        EXPECT_EQ(result.canPlaceCount, 0);
        EXPECT_EQ(result.rescueAttempts, 10);
        EXPECT_FALSE(result.rescued);
        EXPECT_EQ(asked.back(), 0);
        ASSERT_GE(result.rescueSlot, 0);
        ASSERT_LT(result.rescueSlot, 3);
        for (int slot = 0; slot < 3; ++slot) {
            const int type = result.types[static_cast<std::size_t>(slot)];
            if (slot == result.rescueSlot) {
                EXPECT_EQ(type, 0);
            } else {
                // The first three questions are about the dealt pieces in slot order, so they tell
                // what an untouched slot must still hold.
                EXPECT_EQ(type, asked[static_cast<std::size_t>(slot)]);  // left as dealt
            }
        }
        // Entries 3 to 11 are attempts one to nine; the bound leaves out entry 12, the tenth.
        for (std::size_t i = 3; i + 1 < asked.size(); ++i) {
            EXPECT_NE(asked[i], 0);  // attempts one to nine draw from the band
        }
    }
}

TEST(DealDraw, RescueStopsAtTheFirstFitAndTakesOutEachMiss) {
    const DifficultyBands bands = OneBand({3, 3, 9});
    DealDraw dealer;
    // Deal 3, 3, 3; rescue slot 2; attempts: 3 (miss), 3 (miss), 9 (fits).
    ScriptedRandom random({0, 1, 0, 2, 0, 0, 0});
    const DealResult result =
        dealer.CreateMethod(random, Classic(bands), 3, [](int type) { return type == 9; });
    EXPECT_TRUE(random.Done());
    EXPECT_EQ(result.rescueSlot, 2);
    EXPECT_EQ(result.rescueAttempts, 3);
    EXPECT_TRUE(result.rescued);
    EXPECT_EQ(result.types, (std::array<int, 3>{3, 3, 9}));
    EXPECT_EQ(result.fits, (std::array<bool, 3>{false, false, true}));
    // A miss goes out even though an ordinary draw would leave a 3 in the list; the 9 that fits
    // stays.
    EXPECT_EQ(dealer.From(), (std::vector<int>{9}));
}

TEST(DealDraw, NoRescueWhenADealtPieceFits) {
    const DifficultyBands bands = OneBand({3, 9});
    DealDraw dealer;
    // Three values for three pieces: a rescue would need a fourth to pick its slot and would fail
    // as unscripted.
    ScriptedRandom random({0, 1, 0});
    const DealResult result =
        dealer.CreateMethod(random, Classic(bands), 3, [](int type) { return type == 9; });
    EXPECT_TRUE(random.Done());
    EXPECT_EQ(result.rescueSlot, -1);
    EXPECT_EQ(result.canPlaceCount, 1);
    EXPECT_EQ(dealer.CanPlaceCount(), 1);
    EXPECT_TRUE(result.AnyFits());
}

TEST(DealDraw, EmptyDrawListLogsAndFallsBackToSmallTypes) {
    // Score 150 lies between the two bands, 0 to 100 and 200 to 300, so there are no types to draw
    // from.
    const DifficultyBands gap(
        {gameBlockCreatedata{1, 0, 100, {7}}, gameBlockCreatedata{2, 200, 300, {8}}});
    DealDraw dealer;
    std::vector<std::string> log;
    // The line arrives as a string_view, so it is copied into a string to be kept.
    dealer.SetErrorLog([&](std::string_view line) { log.emplace_back(line); });
    dealer.ResetDeal();
    // 4 is the largest type the fallback gives; the loop below checks over 200 draws that it stays
    // within 0 to 4.
    ScriptedRandom random({4});
    EXPECT_EQ(dealer.GetRandomBlock(random, Classic(gap, 150)), 4);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "随机块出错");

    engine::Random seeded(5);
    for (int i = 0; i < 200; ++i) {
        // A null band list leads to the same fallback as a score in the gap.
        const int type = dealer.GetRandomBlock(
            seeded, DrawContext{WoodConfig::GameType::Default, 1, 0, nullptr});
        EXPECT_GE(type, 0);
        EXPECT_LT(type, 5);
    }
}

TEST(DealDraw, RevivalDrawOffersOnlyFittingTypes) {
    DealDraw dealer;
    engine::Random random(9);
    // No bands are given, yet the small-type fallback is not used: the revival draw puts the types
    // to the callback instead of reading a band.
    const DrawContext classic{WoodConfig::GameType::Default, 1, 0, nullptr};

    // Exactly one type fits: it comes back on every call.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(dealer.GetRandomBlockCanPlace(random, classic, [](int t) { return t == 27; }),
                  27);
    }
    // The only candidate is still listed after five calls, so it cannot be used up.
    EXPECT_EQ(dealer.From(), (std::vector<int>{27}));

    // Three fitting types give three different pieces; the list is rebuilt
    // only after ResetCanPlace.
    dealer.ResetCanPlace();
    std::set<int> drawn;
    std::vector<int> asked;
    // Recording the questions shows when the list is built: 35 after three draws means the types
    // were tested once and the later draws used what was left.
    auto fitting = [&](int t) {
        asked.push_back(t);
        return t == 2 || t == 30 || t == 34;
    };
    for (int i = 0; i < 3; ++i) {
        drawn.insert(dealer.GetRandomBlockCanPlace(random, classic, fitting));
    }
    EXPECT_EQ(drawn, (std::set<int>{2, 30, 34}));
    EXPECT_EQ(asked.size(), 35u);  // types 0 to 34, asked once
    EXPECT_EQ(asked.back(), 34);

    // Challenge: among its own sixteen; widened range: up to m - 1.
    dealer.ResetCanPlace();
    const DrawContext challenge{WoodConfig::GameType::Challenge, 1, 0, nullptr};
    dealer.GetRandomBlockCanPlace(random, challenge, [](int) { return true; });
    // All sixteen fit and one has been drawn, which leaves 15.
    EXPECT_EQ(dealer.From().size(), 15u);
    dealer.ResetCanPlace();
    const DrawContext widened{WoodConfig::GameType::Default, 0, 799, nullptr};
    dealer.GetRandomBlockCanPlace(random, widened, [](int) { return true; });
    // Score 799 gives m = 19, so types 0 to 18 are on offer; one is drawn and 18 remain.
    EXPECT_EQ(dealer.From().size(), 18u);
    const std::vector<int> left = dealer.From();
    EXPECT_LT(*std::max_element(left.begin(), left.end()), 19);

    // Nothing fits: the error line and type 0.
    dealer.ResetCanPlace();
    std::vector<std::string> log;
    dealer.SetErrorLog([&](std::string_view line) { log.emplace_back(line); });
    EXPECT_EQ(dealer.GetRandomBlockCanPlace(random, classic, [](int) { return false; }), 0);
    // Comparing the whole vector also checks that the line was logged just once.
    EXPECT_EQ(log, (std::vector<std::string>{"随机块出错"}));
}

TEST(DealDraw, DealsAtMostThreeSlotsAndNoneForNoPieces) {
    const DifficultyBands bands = OneBand({1});
    DealDraw dealer;
    engine::Random random(1);
    EXPECT_EQ(dealer.CreateMethod(random, Classic(bands), 4, [](int) { return true; }).slotCount,
              3);
    EXPECT_EQ(dealer.CreateMethod(random, Classic(bands), 2, [](int) { return true; }).slotCount,
              2);
    // With no slots nothing fits, yet no rescue starts, so rescueSlot stays at -1.
    const DealResult none =
        dealer.CreateMethod(random, Classic(bands), 0, [](int) { return false; });
    EXPECT_EQ(none.slotCount, 0);
    EXPECT_EQ(none.rescueSlot, -1);
}
