/*
 * Checks the text records that hold a month's crowns, the tiers and calendar sums built on them,
 * and the two steps that record a win. A record is a run of "day-status," entries, read into a map
 * that keeps insertion order and written back the same way. SaveChallengeData leaves the new
 * record pending in WoodConfig, and WritePendingRecord then puts it in the store. The first tests
 * call static functions on plain values; those of the fixture need an app with a fixed date, since
 * the status depends on whether the win falls on its own day.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "game/board/WoodConfig.h"
#include "game/challenge/ChallengeDate.h"
#include "game/challenge/DaysTool.h"
#include "game/challenge/TrophyConfig.h"
#include "game/playerdata/UserData.h"

namespace {

using Tessaroo::ChallengeDate;
using Tessaroo::DaysTool;
using Tessaroo::TrophyConfig;
using Tessaroo::TrophyDayMap;
using Tessaroo::WoodConfig;
using Entries = std::vector<std::pair<int, int>>;

// A plain list of pairs, so a comparison checks the order as well as the contents.
Entries EntriesOf(const TrophyDayMap& data) {
    return {data.begin(), data.end()};
}

TrophyDayMap MapOf(const Entries& entries) {
    TrophyDayMap data;
    for (const auto& [day, status] : entries) data.Set(day, status);
    return data;
}

struct RecordCase {
    std::string_view text;
    Entries entries;
};

// Works in both directions, text to map and back. "12-9,5-1," must not come back sorted by day, or
// a rewrite would reorder a player's record.
TEST(TrophyConfigTest, WellFormedRecordsReadAndWriteInInsertionOrder) {
    const std::vector<RecordCase> cases = {
        {"", {}},
        {"5-1,12-9,", {{5, 1}, {12, 9}}},
        {"12-9,5-1,", {{12, 9}, {5, 1}}},
        {"31-1,1-9,30-1,", {{31, 1}, {1, 9}, {30, 1}}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EntriesOf(TrophyConfig::GetMonthTrophy(c.text)), c.entries);
        EXPECT_EQ(TrophyConfig::TransTrophyDataToStr(MapOf(c.entries)), c.text);
    }
}

// Reading only, since these texts cannot be written back as they were. A bad entry is dropped by
// itself and the good ones around it stay: in "8-1-2, 9-1,10 -1,11-1" the first has a part too
// many, the next two hold spaces, and the last reads although its comma is missing. Numbers too
// large for an int are dropped, not wrapped.
TEST(TrophyConfigTest, DamagedRecordsReadWhatParses) {
    const std::vector<RecordCase> cases = {
        {"5-x,,12-9,99-1,", {{12, 9}}},
        {"5-1", {{5, 1}}},  // last comma missing
        {",,,", {}},
        {"0-1,32-1,-3-1,3--1,", {}},  // days outside 1..31, signs
        {"4-0,6-9,", {{6, 9}}},       // status 0 is no crown
        {"7-1,7-9,", {{7, 1}}},       // a day twice keeps its first crown
        {"8-1-2, 9-1,10 -1,11-1", {{11, 1}}},
        {"99999999999-1,2-99999999999,3-9,", {{3, 9}}},
        {"garbage", {}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EntriesOf(TrophyConfig::GetMonthTrophy(c.text)), c.entries);
    }
}

// The month has no leading zero. A key written with one would miss the records already stored.
TEST(TrophyConfigTest, TrophyKeys) {
    EXPECT_EQ(TrophyConfig::GetTrophyKey(2021, 3), "Trophy2021-3");
    EXPECT_EQ(TrophyConfig::GetTrophyKey(2021, 12), "Trophy2021-12");
    EXPECT_EQ(TrophyConfig::GetTrophyKey(1999, 1), "Trophy1999-1");
}

// Ten and twenty are fixed, while the top tier needs every day of the month: 28 crowns give 3 in a
// month of 28 days but 2 in one of 29. More crowns than days still give 3.
TEST(TrophyConfigTest, TierAtEveryThreshold) {
    struct TierCase {
        int days;
        std::vector<std::pair<int, int>> crownsToTier;
    };
    const std::vector<TierCase> cases = {
        {28, {{0, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {27, 2}, {28, 3}}},
        {29, {{9, 0}, {10, 1}, {20, 2}, {28, 2}, {29, 3}}},
        {30, {{9, 0}, {10, 1}, {19, 1}, {20, 2}, {29, 2}, {30, 3}, {31, 3}}},
        {31, {{9, 0}, {10, 1}, {19, 1}, {20, 2}, {30, 2}, {31, 3}}},
    };
    for (const TierCase& c : cases) {
        for (const auto& [crowns, tier] : c.crownsToTier) {
            EXPECT_EQ(TrophyConfig::GetTrophyIndex(crowns, c.days), tier)
                << crowns << " crowns of " << c.days;
        }
    }
}

// Weekdays count from 0 for Sunday to 6 for Saturday. February covers the century rule: 2000 has
// 29 days, 2100 has 28. A month number past 12 gives an empty name rather than reading outside the
// table.
TEST(TrophyConfigTest, DaysAndFirstWeekdays) {
    struct MonthCase {
        int year, month, days, firstWeekday;
    };
    const std::vector<MonthCase> cases = {
        {2023, 1, 31, 0},   // starts on a Sunday
        {2022, 10, 31, 6},  // starts on a Saturday
        {2023, 2, 28, 3},  {2024, 2, 29, 4}, {2100, 2, 28, 1},
        {2000, 2, 29, 2},  {2026, 4, 30, 3}, {2026, 12, 31, 2},
    };
    for (const MonthCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        EXPECT_EQ(DaysTool::DaysFromMonth(c.year, c.month), c.days);
        EXPECT_EQ(DaysTool::WeekFromDay(c.year, c.month), c.firstWeekday);
    }
    EXPECT_EQ(DaysTool::StrMonth[0], "January");
    EXPECT_EQ(DaysTool::StrMonth[11], "December");
    EXPECT_EQ(DaysTool::MonthName(13), "");
}

// The record may hold any day up to 31, so the count needs the month's length: of days 29, 30, 31
// and 3, only the 3rd counts in a month of 28.
TEST(TrophyConfigTest, CrownsPastTheMonthsEndDoNotCount) {
    const TrophyDayMap data = TrophyConfig::GetMonthTrophy("29-1,30-9,31-1,3-1,");
    EXPECT_EQ(TrophyConfig::CrownNum(data, 31), 4);
    EXPECT_EQ(TrophyConfig::CrownNum(data, 28), 1);
}

// Reading accepts "03/07/2021" but writing gives "3/7/2021", so a date that has been read and
// written has one form. Bad dates give an empty result, 30 February among them.
TEST(TrophyConfigTest, ChallengeDatesReadLeadingZerosAndRejectImpossibleDays) {
    EXPECT_EQ(ChallengeDate::Read("03/07/2021"), (ChallengeDate{2021, 3, 7}));
    EXPECT_EQ((ChallengeDate{2021, 3, 7}).Write(), "3/7/2021");
    for (std::string_view bad :
         {"", "3/7", "2/30/2021", "13/1/2021", "0/1/2021", "3/0/2021", "3-7-2021", "3/7/2021/1"}) {
        EXPECT_FALSE(ChallengeDate::Read(bad)) << bad;
    }
}

// A fresh app whose clock says 12 March 2026, noon.
class ChallengeWinTest : public ::testing::Test {
protected:
    ChallengeWinTest() {
        app.GetClock().SetNow(engine::DateTime{2026, 3, 12, 12, 0, 0});
        app.Extension<Tessaroo::UserData>().Init();
    }

    // Sets the date being played and saves the win. True means a new record is pending, not that
    // it is stored.
    bool Win(std::string_view date) {
        config.Challenge_Date = date;
        return trophies.SaveChallengeData();
    }

    // Must come first: the two references below are bound to objects that belong to this app.
    engine::App app{engine::AppConfig{}};
    WoodConfig& config = app.Extension<WoodConfig>();
    TrophyConfig& trophies = TrophyConfig::Instance(app);
};

// Status 1 needs the whole date to match the clock. The same day and month a year earlier gets 9,
// and so does yesterday: with "5-1," stored, a win for the 11th leaves "5-1,11-9," pending.
TEST_F(ChallengeWinTest, StatusOneOnTheDayNineLater) {
    struct WinCase {
        std::string_view date, key, stored, pending;
    };
    const std::vector<WinCase> cases = {
        {"3/12/2026", "Trophy2026-3", "", "12-1,"},
        {"3/11/2026", "Trophy2026-3", "5-1,", "5-1,11-9,"},
        {"03/12/2026", "Trophy2026-3", "1-9,", "1-9,12-1,"},
        {"2/28/2026", "Trophy2026-2", "3-1,", "3-1,28-9,"},
        {"3/12/2025", "Trophy2025-3", "", "12-9,"},
    };
    for (const WinCase& c : cases) {
        SCOPED_TRACE(c.date);
        // All cases share one app, so a record from the case before would otherwise leak into this
        // one.
        app.Store().DeleteAll();
        if (!c.stored.empty()) app.Store().SetString(c.key, c.stored);
        ASSERT_TRUE(Win(c.date));
        EXPECT_EQ(config.Challenge_Need_Save_Key, c.key);
        EXPECT_EQ(config.Challenge_Need_Save_Value, c.pending);
        // Nothing reaches the store before the calendar's crown animation ends.
        EXPECT_EQ(app.Store().GetString(c.key), c.stored);
        ASSERT_TRUE(trophies.WritePendingRecord());
        EXPECT_EQ(app.Store().GetString(c.key), c.pending);
    }
}

TEST_F(ChallengeWinTest, ACrownedDayIsNotWonTwice) {
    app.Store().SetString("Trophy2026-3", "12-9,4-1,");
    EXPECT_FALSE(Win("3/4/2026"));
    // Stands in for an earlier win still waiting to be written. A refused win must leave it as it
    // is, or that crown would be lost.
    config.Challenge_Need_Save_Key = "Trophy2026-2";
    config.Challenge_Need_Save_Value = "1-1,";
    for (std::string_view day : {"3/12/2026", "3/4/2026"}) {
        EXPECT_FALSE(Win(day)) << day;
        EXPECT_EQ(app.Store().GetString("Trophy2026-3"), "12-9,4-1,");
        EXPECT_EQ(config.Challenge_Need_Save_Key, "Trophy2026-2");
        EXPECT_EQ(config.Challenge_Need_Save_Value, "1-1,");
    }
}

TEST_F(ChallengeWinTest, AnUnreadableDayRecordsNothing) {
    for (std::string_view day : {"", "3/12", "3/32/2026", "x/1/2026"}) {
        EXPECT_FALSE(Win(day)) << day;
        EXPECT_TRUE(config.Challenge_Need_Save_Key.empty());
    }
    // With nothing pending the write reports false.
    EXPECT_FALSE(trophies.WritePendingRecord());
}

// Loading and checking must not repair the text in the store. The 12th is already crowned, so that
// win is refused and changes nothing; the win for the 5th builds on what could be read, and its
// write drops the broken entries, leaving "12-9,5-9,".
TEST_F(ChallengeWinTest, ADamagedRecordStaysUntilARealWinRewritesIt) {
    const std::string damaged = "5-x,,12-9,99-1,";
    app.Store().SetString("Trophy2026-3", damaged);
    EXPECT_EQ(EntriesOf(trophies.LoadMonth(2026, 3)), (Entries{{12, 9}}));
    trophies.CheckTrophyData();
    EXPECT_EQ(EntriesOf(trophies.TrophyDataThisMonth), (Entries{{12, 9}}));
    EXPECT_FALSE(Win("3/12/2026"));
    EXPECT_EQ(app.Store().GetString("Trophy2026-3"), damaged);

    ASSERT_TRUE(Win("3/5/2026"));
    EXPECT_EQ(app.Store().GetString("Trophy2026-3"), damaged);
    ASSERT_TRUE(trophies.WritePendingRecord());
    EXPECT_EQ(app.Store().GetString("Trophy2026-3"), "12-9,5-9,");
}

// Without a stored reset day the month comes from the clock, here March with one crown. A last
// date of 27 February makes February the current month for the trophy data, though the clock still
// says March.
TEST_F(ChallengeWinTest, ThisMonthFollowsTheLastResetDay) {
    app.Store().SetString("Trophy2026-3", "1-1,");
    app.Store().SetString("Trophy2026-2", "2-9,3-9,");
    trophies.CheckTrophyData();  // no reset yet: today's month
    EXPECT_EQ(trophies.TrophyDataThisMonth.size(), 1u);
    app.Extension<Tessaroo::UserData>().SetLastDate("2/27/2026");
    trophies.CheckTrophyData();
    EXPECT_EQ(EntriesOf(trophies.TrophyDataThisMonth), (Entries{{2, 9}, {3, 9}}));
}

}  // namespace
