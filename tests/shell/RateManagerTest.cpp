/*
 * Checks when the rating prompt is offered, using the manager and player data without any popup.
 * NeedShowRate gives the answer, UpdateAutoCount records a prompt shown, CheckNewDay resets that
 * count when the date changes, and ConfirmRate marks the player as rated. The state they share
 * lives in UserData, which the tests set and read directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/board/Globals.h"
#include "game/playerdata/UserData.h"
#include "game/shell/RateManager.h"

namespace {

using Tessaroo::RateManager;
using Tessaroo::UserData;

struct RateWorld {
    // The clock is set first, so CheckNewDay records this date and a second call on the same day
    // returns false. The members below are already built when this body runs, and the two
    // references need app declared ahead of them.
    RateWorld() {
        app.GetClock().SetNow({2026, 12, 23, 20, 0, 0});
        data.Init();
        rating.CheckNewDay();
    }
    engine::App app{engine::AppConfig{}};
    UserData& data = app.Extension<UserData>();
    RateManager& rating = app.Extension<RateManager>();
};

TEST(RateManagerTest, AnswersByRecordRoundCountAndTheDaysPrompts) {
    struct Case {
        bool hasRate;
        int autoCount;
        int playCount;
        bool newRecord;
        bool expected;
    };
    // An unrated player with fewer than two automatic prompts today is asked on a new record or
    // after a multiple of ten rounds. So 10 and 20 pass, while 11 and 0 do not.
    const std::vector<Case> cases = {
        {false, 0, 10, false, true},  {false, 0, 11, false, false}, {false, 0, 20, false, true},
        {false, 0, 0, false, false},  {false, 0, 3, true, true},    {false, 1, 10, false, true},
        {false, 2, 10, false, false}, {false, 2, 3, true, false},   {true, 0, 10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "hasRate " << c.hasRate << " auto " << c.autoCount << " played "
                     << c.playCount << " record " << c.newRecord);
        RateWorld world;
        world.data.SetHasRate(c.hasRate);
        world.data.SetTodayAutoCount(c.autoCount);
        world.data.SetTodayPlayCount(c.playCount);
        EXPECT_EQ(world.rating.NeedShowRate(c.newRecord), c.expected);
    }
}

TEST(RateManagerTest, TwoAutomaticPromptsADayAtMostUntilTheNextDay) {
    RateWorld world;
    std::vector<bool> shown;
    for (int round = 0; round < 4; ++round) {
        const bool show = world.rating.NeedShowRate(true);
        shown.push_back(show);
        // The count rises only for a prompt that was shown: rounds 0 and 1 bring it to 2, and the
        // rest are refused.
        if (show) world.rating.UpdateAutoCount();
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(world.data.TodayAutoCount(), Tessaroo::Globals::AUTO_RATE_DAY_COUNT);

    EXPECT_FALSE(world.rating.CheckNewDay()) << "the same day";
    // Just 13 hours later, but on a new date: the calendar day counts, not 24 hours elapsed.
    world.app.GetClock().SetNow({2026, 12, 24, 9, 0, 0});
    EXPECT_TRUE(world.rating.CheckNewDay());
    EXPECT_EQ(world.data.TodayAutoCount(), 0);
    EXPECT_TRUE(world.rating.NeedShowRate(true));
}

TEST(RateManagerTest, AutoCountStopsOnceRatedAndConfirmRates) {
    RateWorld world;
    world.rating.UpdateAutoCount();
    EXPECT_EQ(world.data.TodayAutoCount(), 1);
    // No settings file in this app: the store page fails with a message, the rating stands.
    world.app.Extension<engine::Log>().Capture();
    world.rating.ConfirmRate();
    const std::string err = world.app.Extension<engine::Log>().Captured();
    EXPECT_NE(err.find("settings"), std::string::npos) << err;
    EXPECT_TRUE(world.data.HasRate());
    EXPECT_EQ(world.app.Store().GetInt("HasRate", -1), 1);
    // The player has rated by now, so this call leaves the count at 1.
    world.rating.UpdateAutoCount();
    EXPECT_EQ(world.data.TodayAutoCount(), 1);
}

}  // namespace
