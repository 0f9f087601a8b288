/*
 * Checks the history of monthly trophies, the popup for a completed trophy and the small component
 * that reports the end of its animation. TrophyRecord sets the clock, the player's first day and
 * the stored months, then opens the history, because the list is built from all three. The tests
 * read the months through the view's own list and through the nodes it made, and choose months by
 * clicking their buttons. The messages and the repair of short years are static functions and are
 * tested without a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Node.h"
#include "engine/render/Text.h"
#include "engine/store/KeyValueStore.h"
#include "game/challenge/TrophyChange.h"
#include "game/challenge/TrophyCompleteView.h"
#include "game/challenge/TrophyHistory.h"
#include "game/challenge/TrophyRecordView.h"
#include "game/playerdata/UserData.h"
#include "game/shell/SpriteSwitcher.h"
#include "tests/support/PopupWorld.h"

namespace {

using popuptest::PopupWorld;
using Tessaroo::TrophyHistory;
using Tessaroo::TrophyRecordView;

struct MessageCase {
    int crowns, days;
    std::string message;
};

// The number still needed depends on the next tier: 7 crowns lack 3 of ten, 10 lack 10 of twenty,
// and 20 in a month of 31 lack 11 of the whole month. The total named is the month's number of
// days, and "1 more crowns" stays plural.
TEST(TrophyRecordTest, MonthMessagesWordForWord) {
    const std::vector<MessageCase> cases = {
        {7, 31,
         "You have won 7 crowns (a total of 31 this month). Get 3 more crowns to have a Bronze "
         "Trophy."},
        {0, 30,
         "You have won 0 crowns (a total of 30 this month). Get 10 more crowns to have a Bronze "
         "Trophy."},
        {10, 30,
         "You have won 10 crowns (a total of 30 this month). Get 10 more crowns to have a Silver "
         "Trophy."},
        {19, 28,
         "You have won 19 crowns (a total of 28 this month). Get 1 more crowns to have a Silver "
         "Trophy."},
        {20, 31,
         "You have won 20 crowns (a total of 31 this month). Get 11 more crowns to have a Gold "
         "Trophy."},
        {30, 31,
         "You have won 30 crowns (a total of 31 this month). Get 1 more crowns to have a Gold "
         "Trophy."},
        {30, 30, "You have won all 30 crowns and the Gold Trophy. Congratulations."},
        {28, 28, "You have won all 28 crowns and the Gold Trophy. Congratulations."},
    };
    for (const MessageCase& c : cases) {
        EXPECT_EQ(TrophyRecordView::GetMonthInfo(c.crowns, c.days), c.message);
    }
    EXPECT_EQ(TrophyRecordView::GetTrophyIndex(30, 30), 3);
    EXPECT_EQ(TrophyRecordView::GetTrophyIndex(29, 30), 2);
}

// Years of two digits get their century, 21 becoming 2021 and 99 becoming 1999, and leading zeros
// go. An empty result means there is nothing to write back, which covers full years, unreadable
// text, impossible days and a year of three digits.
TEST(TrophyRecordTest, FirstDaysWithShortYearsAreRepaired) {
    EXPECT_EQ(TrophyHistory::RepairFirstDay("3/7/21"), "3/7/2021");
    EXPECT_EQ(TrophyHistory::RepairFirstDay("12/31/99"), "12/31/1999");
    EXPECT_EQ(TrophyHistory::RepairFirstDay("03/07/05"), "3/7/2005");
    for (const char* untouched : {"3/7/2021", "", "garbage", "2/30/21", "3/7/121"}) {
        EXPECT_FALSE(TrophyHistory::RepairFirstDay(untouched)) << untouched;
    }
}

// The record as a player opens it from the calendar, today being `now`.
class TrophyRecord {
public:
    // Everything is stored before the view opens, as the list is made from it. Init comes before
    // the first day is set, so that loading the user data cannot replace the test's value.
    TrophyRecord(engine::DateTime now, const std::string& firstDay,
                 std::vector<std::pair<std::string, std::string>> records = {}) {
        world.app.GetClock().SetNow(now);
        auto& data = world.app.Extension<Tessaroo::UserData>();
        data.Init();
        data.SetTrophyFirstDay(firstDay);
        for (const auto& [key, value] : records) world.app.Store().SetString(key, value);
        view = world.Open<TrophyRecordView>(Tessaroo::UIType::TrophyRecordView,
                                            [](TrophyRecordView& v) { v.Open(); });
    }

    // "year:month crowns/days" for every listed month, in order.
    std::vector<std::string> Listed() const {
        std::vector<std::string> listed;
        for (const auto& [year, months] : view->recordList) {
            for (const auto& m : months) {
                listed.push_back(std::to_string(year) + ":" + std::to_string(m.iMonth) + " " +
                                 std::to_string(m.iCrownNum) + "/" + std::to_string(m.iDayNum));
            }
        }
        return listed;
    }
    // Counts over all years, since the selection must be single across the whole list and not once
    // per year. An item without a highlight node counts as none.
    int Highlighted() const {
        int shown = 0;
        for (const auto& [year, months] : view->recordList)
            for (const auto& m : months) shown += m.goSelect && m.goSelect->ActiveSelf();
        return shown;
    }

    PopupWorld world;
    TrophyRecordView* view = nullptr;
};

// The list runs from the current month back to one month before the first day. A start on 20
// December therefore gives December and an empty November.
TEST(TrophyRecordTest, APlayerWhoBeganThisMonthSeesItAndTheMonthBefore) {
    TrophyRecord r({2026, 12, 25, 9, 0, 0}, "12/20/2026", {{"Trophy2026-12", "20-1,21-9,"}});
    ASSERT_NE(r.view, nullptr);
    EXPECT_EQ(r.Listed(), (std::vector<std::string>{"2026:12 2/31", "2026:11 0/30"}));
    EXPECT_EQ(r.view->txtMonthDate->text, "December 2026");
    EXPECT_EQ(r.view->csMonthTrophy->Current(), 0);
    EXPECT_EQ(r.Highlighted(), 1);
    engine::Node* item = r.view->tranContent->Find("Group2026/Month12");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Find("Info")->GetComponent<engine::Text>()->text, "2/31");
    EXPECT_EQ(item->Find("Month")->GetComponent<engine::Text>()->text, "December");
}

// The first day in November 2026 takes the list back to October, newest first, across two years.
// The empty November record counts 0 of 30, and the damaged January one still gives its one
// readable crown.
TEST(TrophyRecordTest, HistoryAcrossTheNewYearAndOneHighlight) {
    TrophyRecord r({2027, 2, 10, 9, 0, 0}, "11/5/2026",
                   {{"Trophy2026-11", ""},
                    {"Trophy2026-12", "1-1,2-1,3-1,4-1,5-1,6-1,7-1,8-1,9-1,10-9,"},
                    {"Trophy2027-1", "5-x,,12-9,99-1,"}});
    ASSERT_NE(r.view, nullptr);
    EXPECT_EQ(r.Listed(), (std::vector<std::string>{"2027:2 0/28", "2027:1 1/31", "2026:12 10/31",
                                                    "2026:11 0/30", "2026:10 0/31"}));
    ASSERT_NE(r.view->tranContent->Find("Year2027"), nullptr);
    ASSERT_NE(r.view->tranContent->Find("Year2026"), nullptr);
    EXPECT_EQ(r.Highlighted(), 1);

    // The ASSERT inside returns from the lambda and not from the test, so the lambda must return
    // nothing.
    auto click = [&](const char* path) {
        engine::Node* item = r.view->tranContent->Find(path);
        ASSERT_NE(item, nullptr) << path;
        item->GetComponent<engine::Button>()->Click();
    };
    click("Group2026/Month12");
    click("Group2026/Month11");
    // Two clicks in a row must leave one highlight: the second has to clear the first.
    EXPECT_EQ(r.Highlighted(), 1);
    // Index 1 is the year 2026 and, within it, index 1 is November, as December comes first.
    EXPECT_TRUE(r.view->recordList[1].second[1].goSelect->ActiveSelf());
    EXPECT_EQ(r.view->txtMonthDate->text, "November 2026");
    click("Group2026/Month12");
    EXPECT_EQ(r.view->txtMonthDate->text, "December 2026");
    // Nine wins with status 1 and one with 9 make ten crowns: both kinds count towards the tier.
    EXPECT_EQ(r.view->csMonthTrophy->Current(), 1);
    EXPECT_EQ(r.view->txtMonthInfo->text, TrophyRecordView::GetMonthInfo(10, 31));
    // Reading the damaged January record changed nothing in the store.
    EXPECT_EQ(r.world.app.Store().GetString("Trophy2027-1"), "5-x,,12-9,99-1,");
}

// Opening the view is enough to repair the stored day. The list shows that the full year was also
// used: December back to September makes four months, where an unread year could not.
TEST(TrophyRecordTest, AShortStoredYearIsWrittenBackInFull) {
    TrophyRecord r({2026, 12, 25, 9, 0, 0}, "10/2/26");
    ASSERT_NE(r.view, nullptr);
    EXPECT_EQ(r.world.app.Extension<Tessaroo::UserData>().TrophyFirstDay(), "10/2/2026");
    EXPECT_EQ(r.Listed().size(), 4u);
    EXPECT_EQ(r.Listed().back(), "2026:9 0/30");
}

TEST(TrophyRecordTest, TheTrophyPopupIgnoresCloseForItsFirstSecond) {
    PopupWorld world;
    auto* view = world.Open<Tessaroo::TrophyCompleteView>(
        Tessaroo::UIType::TrophyCompleteView, [](Tessaroo::TrophyCompleteView& v) { v.Open(); });
    ASSERT_NE(view, nullptr);
    world.RunFor(0.9);
    view->Close();
    EXPECT_TRUE(world.ViewAlive());
    world.RunFor(0.2);
    view->Close();
    world.RunFor(0.1);
    EXPECT_FALSE(world.ViewAlive());
}

// The finish may arrive with no callback set and must then do nothing. Starting the change does
// not run the callback; the end of it does, once.
TEST(TrophyRecordTest, TrophyChangeRunsItsCallbackOnTheAnimationsEnd) {
    Tessaroo::TrophyChange change;
    change.OnTrophyChangeFinish();  // nothing set: nothing happens
    int finished = 0;
    change.SetFinishCallBack([&finished] { ++finished; });
    change.OnTrophyChange();
    EXPECT_EQ(finished, 0);
    change.OnTrophyChangeFinish();
    EXPECT_EQ(finished, 1);
}

}  // namespace
