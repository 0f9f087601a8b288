/*
 * Plays the calendar's crown animation on a simulated clock and checks what shows, what is stored
 * and when. CrownCollection sets the date, fills the month's record, saves a win as pending and
 * opens the view with the round's crown; the tests then step time and look at the view between the
 * steps. The new crown reaches the store only near the end of the animation, when the view also
 * hands the crown back and asks the round for its result. Timings count from the opening of the
 * view, so a change to one stage moves the later checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/Node.h"
#include "engine/render/Text.h"
#include "engine/store/KeyValueStore.h"
#include "game/challenge/DateView.h"
#include "game/challenge/TrophyConfig.h"
#include "game/playerdata/UserData.h"
#include "game/shell/SpriteSwitcher.h"
#include "tests/support/PopupWorld.h"

namespace {

using popuptest::PopupWorld;
using Tessaroo::DateView;
using Tessaroo::TrophyConfig;

// Notes the call instead of opening a result, so a test can count how often the calendar asked for
// it.
struct CrownRound : popuptest::FakeRound {
    using FakeRound::FakeRound;
    void ShowChallengeResult() override { Record("ShowChallengeResult"); }
};

// The calendar opened by a won challenge: today is 25 December 2026 and the
// month already holds `crowns` crowns (days 1, 2, ... skipping the 25th).
class CrownCollection {
public:
    // The clock, the stored record and the challenge date must be in place before
    // SaveChallengeData, which builds the pending record from them, and the pending record before
    // the view opens.
    explicit CrownCollection(int crowns, const std::string& wonDay = "12/25/2026") {
        world.app.GetClock().SetNow(engine::DateTime{2026, 12, 25, 12, 0, 0});
        world.app.Extension<Tessaroo::UserData>().Init();
        world.app.Extension<Tessaroo::ReviveLink>().round = &round;
        TrophyConfig::Instance(world.app);
        std::string record;
        // Skipping the 25th raises the day but not the count, so 30 crowns fill every other day of
        // the month, up to the 31st. With 4 the record reads "1-9,2-9,3-9,4-9,".
        for (int day = 1, n = 0; n < crowns; ++day) {
            if (day == 25) continue;
            record += std::to_string(day) + "-9,";
            ++n;
        }
        if (!record.empty()) world.app.Store().SetString("Trophy2026-12", record);
        world.Config().Challenge_Date = wonDay;
        // EXPECT, because gtest's ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(TrophyConfig::Instance(world.app).SaveChallengeData());

        top = world.app.SceneRoot().AddChild("Top");
        crown = top->AddChild("goChallengeCrown");
        crown->localPosition = {180, 560, 0};
        crown->AddChild("Crown");
        crown->AddChild("Mask");
        crown->AddChild("Particle0");
        view = world.Open<DateView>(Tessaroo::UIType::DateView,
                                    [this](DateView& v) { v.Open(true, crown); });
    }

    // Which trophy markers were played, 1 to 3.
    std::vector<int> TrophiesPlayed() const {
        // A marker stays in its trophy state once played, so the current state is enough and the
        // call may come after the animation.
        std::vector<int> played;
        const engine::Animator* markers[] = {view->aniTrophy1, view->aniTrophy2, view->aniTrophy3};
        for (int i = 0; i < 3; ++i) {
            if (markers[i]->CurrentState() == DateView::STATE_TROPHY_GET) played.push_back(i + 1);
        }
        return played;
    }

    // Declared before `round`, which is built from its app, and so destroyed after it.
    PopupWorld world;
    CrownRound round{world.app};
    engine::Node* top = nullptr;
    engine::Node* crown = nullptr;
    DateView* view = nullptr;
};

// Follows one win second by second: alone at 1.4 s, view shown by 1.6 s, crown landed by 2.4 s,
// counted by 3.2 s, closed at about 4.8 s.
TEST(DateViewCrownTest, TheCrownFliesInThenTheResultAndTheRecordFollow) {
    CrownCollection c(4);
    ASSERT_NE(c.view, nullptr);
    const double start = c.world.Now();
    // The round's crown shows alone first.
    c.world.RunFor(1.4);
    EXPECT_FALSE(c.view->GetNode()->ActiveSelf());
    c.world.RunFor(0.2);
    EXPECT_TRUE(c.view->GetNode()->ActiveSelf());
    // The crown now hangs under the view, so it must go back to its old parent before the view is
    // destroyed, or it would be destroyed too.
    EXPECT_EQ(c.crown->Parent(), c.view->aniNode);
    // In crown collection nothing is chosen, navigated or closed.
    c.view->OnClickItem(10);
    c.view->onPreMonth();
    c.view->Close();
    EXPECT_EQ(c.view->iSelectDay, 25);
    EXPECT_EQ(c.view->iMonth, 12);
    EXPECT_FALSE(c.view->goBtnPlay->ActiveSelf());

    const Tessaroo::DateItem& day = c.view->Item(c.view->iFirstDayThisMonth + 24);
    c.world.RunFor(0.6);  // 2.2 s: on its way to the day
    EXPECT_FALSE(day.imgTrophy->GetNode()->ActiveSelf());
    c.world.RunFor(0.2);  // 2.4 s: landed
    EXPECT_TRUE(day.imgTrophy->GetNode()->ActiveSelf());
    EXPECT_EQ(day.imgTrophy->Current(), 0);  // won on the day
    EXPECT_EQ(day.txtDate->text, "");
    EXPECT_EQ(c.view->aniSelect->GetNode()->Parent(), day.trans);
    EXPECT_EQ(c.view->txtMonthInfo->text, "4/31");
    c.world.RunFor(0.8);  // 3.2 s: counted
    EXPECT_EQ(c.view->txtMonthInfo->text, "5/31");
    // The text already says five while the store still holds four: the count shown runs ahead of
    // the record.
    EXPECT_EQ(c.world.app.Store().GetString("Trophy2026-12"), "1-9,2-9,3-9,4-9,");
    EXPECT_EQ(c.round.Count("ShowChallengeResult"), 0);

    const double took = c.world.RunUntil([&] { return !c.world.ViewAlive(); });
    EXPECT_NEAR(c.world.Now() - start, 4.8, 0.05) << took;
    EXPECT_EQ(c.round.Count("ShowChallengeResult"), 1);
    EXPECT_EQ(c.world.app.Store().GetString("Trophy2026-12"), "1-9,2-9,3-9,4-9,25-1,");
    // The round's crown is back where it was, hidden, not destroyed with the view.
    EXPECT_EQ(c.crown->Parent(), c.top);
    EXPECT_FALSE(c.crown->ActiveSelf());
}

// The win adds one crown, so 9 before means the tenth now and plays trophy 1, while 10 before
// plays nothing yet still shows tier 1. In a month of 31 days the third trophy comes with 30
// before.
TEST(DateViewCrownTest, TrophyAnimationOnlyAtExactlyTenTwentyAndAllDays) {
    struct Case {
        int crownsBefore;
        std::vector<int> played;
        int tierShown;
    };
    const std::vector<Case> cases = {
        {0, {}, 0},  {8, {}, 0},   {9, {1}, 1}, {10, {}, 1},
        {18, {}, 1}, {19, {2}, 2}, {20, {}, 2}, {30, {3}, 3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.crownsBefore);
        CrownCollection c(test.crownsBefore);
        ASSERT_NE(c.view, nullptr);
        // Both looks, at 3.9 s and 4.4 s, come before the view closes at about 4.8 s, while its
        // pointers are still good.
        c.world.RunFor(3.9);
        EXPECT_EQ(c.TrophiesPlayed(), test.played);
        c.world.RunFor(0.5);
        EXPECT_EQ(c.view->csMonthTrophy->Current(), test.tierShown);
        EXPECT_EQ(c.view->TrophyPlayed(), test.played.empty() ? -1 : test.played.front());
    }
}

// The win is for the 3rd while today is the 25th, so the day shows sprite 1 instead of 0 and is
// stored with status 9 instead of 1.
TEST(DateViewCrownTest, AnEarlierDayLandsAsALaterCrown) {
    CrownCollection c(0, "12/3/2026");
    ASSERT_NE(c.view, nullptr);
    EXPECT_EQ(c.view->iSelectDay, 3);
    c.world.RunFor(2.4);
    const Tessaroo::DateItem& day = c.view->Item(c.view->iFirstDayThisMonth + 2);
    EXPECT_EQ(day.imgTrophy->Current(), 1);
    c.world.RunUntil([&] { return !c.world.ViewAlive(); });
    EXPECT_EQ(c.world.app.Store().GetString("Trophy2026-12"), "3-9,");
}

}  // namespace
