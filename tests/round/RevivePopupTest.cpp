/*
 * Tests the two popups that offer a second chance for watching a video: a plain one, and one with
 * a swinging pointer that picks how many rows are cleared. A press on revive leads to the ad
 * service, whose result the test supplies through `ads->Finish`. A watched video ends in a revive
 * call on the round; a failed one, or the close button, ends in RealOver. PopupWorld keeps the
 * round's calls with their times, so both the order and the delays can be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "game/round/NewReviveView.h"
#include "game/round/ReviveView.h"
#include "tests/support/PopupWorld.h"

namespace {

using popuptest::PopupWorld;
using popuptest::STEP;
using Tessaroo::AudioIndex;
using Tessaroo::NewReviveView;
using Tessaroo::ReviveView;
using Tessaroo::UIType;
using Tessaroo::WoodConfig;

constexpr double EPS = 1e-6;

// Opening is left to Show instead of SetUp, so a test can start analytics first. Tests that loop
// over cases build a fresh world for each one and leave this one unopened.
struct ReviveViewTest : ::testing::Test {
    PopupWorld world;
    ReviveView* view = nullptr;

    void Show(int score) {
        view = world.Open<ReviveView>(UIType::ReviveView,
                                      [score](ReviveView& v) { v.ShowSelf(score); });
        // A fatal assertion in a helper returns from the helper alone; the calling test goes on.
        ASSERT_NE(view, nullptr);
    }
    // Presses revive and lets the ad service put the video up.
    void PressRevive() {
        world.Click(view, "Panel/btnRevive");
        world.app.Frame(STEP);
    }
};

TEST_F(ReviveViewTest, ShowsTheScoreInTheLayoutOfTheRound) {
    struct Case {
        WoodConfig::GameType type;
        int need;
        bool common;
        std::string scorePath;
    };
    // The need of 450 differs from the 600 of the other case, so the label has to take its number
    // from the config.
    const std::vector<Case> cases = {
        {WoodConfig::GameType::Default, 600, true, "Panel/ViewCommon/curScoreText"},
        {WoodConfig::GameType::Challenge, 450, false, "Panel/ViewChallenge/txtScoreChallenge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        PopupWorld caseWorld;
        caseWorld.Config().mGameType = c.type;
        caseWorld.Config().CHALLENGE_SCORE_NEED = c.need;
        auto* v =
            caseWorld.Open<ReviveView>(UIType::ReviveView, [](ReviveView& r) { r.ShowSelf(345); });
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->GetNode()->ActiveSelf());
        EXPECT_EQ(caseWorld.ActiveIn(v, "Panel/ViewCommon"), c.common);
        EXPECT_EQ(caseWorld.ActiveIn(v, "Panel/ViewChallenge"), !c.common);
        EXPECT_EQ(caseWorld.TextIn(v, c.scorePath), "345");
        if (!c.common) {
            EXPECT_EQ(caseWorld.TextIn(v, "Panel/ViewChallenge/txtScoreChallengeNeed"),
                      std::to_string(c.need));
        }
        // Read before any frame has run, so this is the first scale of the opening animation.
        EXPECT_FLOAT_EQ(v->aniNode->localScale.x, 0.3f) << "opens with the usual scale-up";
    }
}

// The result of the video is handled in two steps: Finish only notes it, and the next frame calls
// Revive. The popup is hidden, not destroyed, while the video plays, so it is still there to
// receive the result.
TEST_F(ReviveViewTest, AWatchedVideoRevivesOnTheNextTick) {
    world.StartAnalytics();
    Show(120);
    PressRevive();
    EXPECT_FALSE(view->GetNode()->ActiveSelf()) << "hidden while the video plays";
    EXPECT_TRUE(world.ViewAlive()) << "hidden, not closed";
    EXPECT_EQ(world.Sounds(AudioIndex::ClickBtn), 1);
    EXPECT_EQ(world.ads->shows, 1);

    world.ads->Finish(true);
    EXPECT_EQ(world.round.Count("Revive"), 0) << "not inside the ad callback";
    world.app.Frame(STEP);
    EXPECT_EQ(world.round.Count("Revive"), 1);
    // The extra second would reveal a late RealOver or a second Revive.
    world.RunFor(1);
    EXPECT_EQ(world.round.Names(), std::vector<std::string>{"Revive"});
    EXPECT_EQ(world.Events(),
              (std::vector<std::string>{"rv rv_click=game_classic_revive",
                                        "rv rv_show_success=game_classic_revive", "rv_revive"}));
}

// Both ways to miss the reward, a video broken off and none loaded, must end alike: one RealOver
// about 0.1 s later, and the click as the sole event. The event carries the challenge name because
// of the game type set here.
TEST_F(ReviveViewTest, AVideoClosedEarlyOrMissingEndsTheRoundAfterATenth) {
    for (bool loaded : {true, false}) {
        SCOPED_TRACE(loaded);
        PopupWorld caseWorld;
        caseWorld.Config().mGameType = WoodConfig::GameType::Challenge;
        caseWorld.StartAnalytics();
        caseWorld.ads->loaded[Tessaroo::AdFormat::RewardAd] = loaded;
        auto* v =
            caseWorld.Open<ReviveView>(UIType::ReviveView, [](ReviveView& r) { r.ShowSelf(9); });
        ASSERT_NE(v, nullptr);
        caseWorld.Click(v, "Panel/btnRevive");
        caseWorld.app.Frame(STEP);
        const double failedAt = caseWorld.Now();
        // Without a loaded video nothing was put up, so there is nothing to finish; the failure
        // then comes from the press itself.
        if (loaded) caseWorld.ads->Finish(false);
        const double took =
            caseWorld.RunUntil([&] { return caseWorld.round.Count("RealOver") > 0; });
        // In the case without a video the delay may have begun before the frame above, so the
        // measured time can be a frame short.
        EXPECT_NEAR(took, 0.1, EPS + STEP) << "from " << failedAt;
        caseWorld.RunFor(1);
        EXPECT_EQ(caseWorld.round.Names(), std::vector<std::string>{"RealOver"});
        EXPECT_EQ(caseWorld.Events(),
                  std::vector<std::string>{"rv rv_click=game_challenge_revive"});
    }
}

// RealOver is called within the click, before any frame has run, while the popup itself takes a
// little longer to go. The last check shows that its removal does not end the round a second time.
TEST_F(ReviveViewTest, CloseEndsTheRoundAtOnceWithoutAVideo) {
    Show(50);
    world.Click(view, "Panel/btnClose");
    EXPECT_EQ(world.round.Names(), std::vector<std::string>{"RealOver"});
    world.RunFor(0.5);
    EXPECT_FALSE(world.ViewAlive());
    EXPECT_EQ(world.ads->shows, 0);
    EXPECT_EQ(world.round.Count("RealOver"), 1);
}

TEST(NewReviveDialTest, SectorsOfThePointerAngle) {
    struct Case {
        float angle;
        int sector;
    };
    // Angles are first brought into 0 to 360: -54 becomes 306 and falls in sector 2, -56 becomes
    // 304 and falls in sector 3, 360 becomes 0 and 450 becomes 90. Sector 1 runs from 0 up to but
    // not including 90, sector 3 from 90 to at least 305, and sector 2 covers the rest from 305.5
    // at the latest.
    const std::vector<Case> cases = {{0, 1},   {80, 1},     {89.9f, 1}, {90, 3},  {200, 3},
                                     {305, 3}, {305.5f, 2}, {359, 2},   {-10, 2}, {-54, 2},
                                     {-56, 3}, {-80, 3},    {360, 1},   {450, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(NewReviveView::GetIndexByAngel(c.angle), c.sector) << c.angle;
    }
    EXPECT_EQ(NewReviveView::RowsOfSector(1), 2);
    EXPECT_EQ(NewReviveView::RowsOfSector(2), 3);
    EXPECT_EQ(NewReviveView::RowsOfSector(3), 4);
}

// Opens the dial in SetUp, since every test here starts from the swinging pointer. `tranArr` is
// the node that turns, and its z angle is the one the sectors are read from.
struct NewReviveViewTest : ::testing::Test {
    PopupWorld world;
    NewReviveView* view = nullptr;
    engine::Node* pointer = nullptr;

    void SetUp() override {
        world.Config().isNewRevive = true;
        view = world.Open<NewReviveView>(UIType::NewReviveView,
                                         [](NewReviveView& v) { v.ShowSelf(300); });
        ASSERT_NE(view, nullptr);
        pointer = view->tranArr;
        ASSERT_NE(pointer, nullptr);
    }
    float Angle() const { return pointer->localEulerAngles.z; }
    std::string Tip() const { return world.TextIn(view, "Panel/Dial/Tip/txtTip"); }
    std::string State() const {
        return view->GetNode()->GetComponent<engine::Animator>()->CurrentState();
    }
    // Lets the pointer swing on until it enters the wanted sector. One way takes a second and the
    // way back another, so the three seconds asked for cover more than a full swing.
    void RunUntilSector(int sector) {
        world.RunUntil([&] { return view->CurrentSector() == sector; }, 3);
        ASSERT_EQ(view->CurrentSector(), sector);
    }
};

// 120 frames make one full swing of two seconds. The pointer turns down by 160 degrees and
// returns, and the tip has to match the sector on every frame, not just at the ends.
TEST_F(NewReviveViewTest, PointerSwingsBackAndForthAndTheTipFollowsTheSector) {
    const float start = Angle();
    EXPECT_TRUE(view->IsSwinging());
    std::vector<int> seen;
    float lowest = start;
    for (int frame = 0; frame < 120; ++frame) {
        world.app.Frame(STEP);
        lowest = std::min(lowest, Angle());
        const int sector = view->CurrentSector();
        EXPECT_EQ(Tip(), std::to_string(NewReviveView::RowsOfSector(sector))) << "frame " << frame;
        // Notes a sector only when it changes, which reduces 120 frames to the order of visits.
        if (seen.empty() || seen.back() != sector) seen.push_back(sector);
        // Counting from 0, frame 59 is the sixtieth and completes the first second, where the
        // pointer turns round.
        if (frame == 59) {
            EXPECT_NEAR(Angle(), start - 160, 0.01) << "one way takes a second";
        }
    }
    EXPECT_NEAR(lowest, start - 160, 0.01);
    EXPECT_NEAR(Angle(), start, 0.01) << "and the way back another";
    // The turn goes down through 0, so sector 2 follows sector 1. If the start were 80, the
    // pointer would pass 0 into sector 2, enter sector 3 a little below -55 and turn at -80.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 2, 1}));
}

TEST_F(NewReviveViewTest, StoppedInTheLastSectorClearsFourRowsOnItsTimetable) {
    world.StartAnalytics();
    RunUntilSector(3);
    world.Click(view, "Panel/btnRevive");
    const double pressed = world.Now();
    // The number of rows is fixed by the press, before the video is shown; sector 3 stands for
    // four.
    EXPECT_EQ(view->ClearLines(), 4);
    EXPECT_EQ(State(), "Revive_Select03");
    world.app.Frame(STEP);
    const float stopped = Angle();
    EXPECT_FALSE(view->IsSwinging());

    const double took = world.RunUntil([&] { return world.ads->shows > 0; }, 2);
    // One frame has already run since the press, outside the measured wait, so it is added back.
    EXPECT_NEAR(took + STEP, 0.5, STEP + EPS) << "the video waits half a second";
    EXPECT_NEAR(world.Now() - pressed, 0.5, EPS + STEP);
    EXPECT_EQ(Angle(), stopped);

    world.ads->Finish(true);
    const double watched = world.Now();
    // Long enough for the whole timetable after the video: the popup closes at 1.0 s, the rows are
    // cleared at 1.5 s and the round resumes at 2.7 s. The last two steps come after the popup is
    // gone, so they must not depend on it being alive.
    world.RunFor(3);
    const auto* clear = world.round.Find("ClearBlocksByRow");
    const auto* revive = world.round.Find("ReviveNew");
    ASSERT_TRUE(clear && revive);
    EXPECT_NEAR(clear->time - watched, 1.5, EPS + STEP);
    EXPECT_EQ(clear->args, std::vector<double>{4});
    EXPECT_NEAR(revive->time - watched, 2.7, EPS + STEP);
    EXPECT_EQ(revive->args, std::vector<double>{4});
    EXPECT_FALSE(world.ViewAlive()) << "closed a second after the video";
    EXPECT_EQ(world.round.Names(), (std::vector<std::string>{"ClearBlocksByRow", "ReviveNew"}));
    EXPECT_EQ(world.Events(),
              (std::vector<std::string>{"rv rv_click=game_classic_revive",
                                        "rv rv_show_success=game_classic_revive", "rv_revive"}));
}

TEST_F(NewReviveViewTest, TheCloseOfTheSequenceComesAtOneSecond) {
    world.Click(view, "Panel/btnRevive");
    world.RunUntil([&] { return world.ads->shows > 0; }, 2);
    world.ads->Finish(true);
    // Stops one and a half frames before the second, and the next run ends half a frame after it.
    // Neither check sits on the boundary itself, where rounding could decide the result.
    world.RunFor(1.0 - 1.5 * STEP);
    EXPECT_TRUE(world.ViewAlive());
    world.RunFor(2 * STEP);
    EXPECT_FALSE(world.ViewAlive());
}

// The second press comes 0.2 s after the first, inside the half second before the video, and has
// to cancel it as well as restart the pointer.
TEST_F(NewReviveViewTest, ASecondPressTakesTheChoiceBackAndSwingsAgain) {
    world.StartAnalytics();
    world.Click(view, "Panel/btnRevive");
    world.RunFor(0.2);
    world.Click(view, "Panel/btnRevive");
    EXPECT_EQ(State(), "New State");
    world.RunFor(0.1);
    EXPECT_TRUE(view->IsSwinging());
    world.RunFor(1);
    EXPECT_EQ(world.ads->shows, 0) << "the pending video was called off";
    EXPECT_EQ(world.Sounds(AudioIndex::ClickBtn), 1) << "only the stopping press clicks";
    // Both presses are reported as clicks, although just the first one makes a sound.
    EXPECT_EQ(world.Events(), (std::vector<std::string>{"rv rv_click=game_classic_revive",
                                                        "rv rv_click=game_classic_revive"}));
    EXPECT_TRUE(world.round.calls.empty());
}

TEST_F(NewReviveViewTest, AFailedVideoClosesTheDialAndEndsTheRound) {
    world.Click(view, "Panel/btnRevive");
    world.RunUntil([&] { return world.ads->shows > 0; }, 2);
    world.ads->Finish(false);
    const double took = world.RunUntil([&] { return world.round.Count("RealOver") > 0; });
    EXPECT_NEAR(took, 0.1, EPS + STEP);
    world.app.Frame(STEP);
    EXPECT_FALSE(world.ViewAlive());
    // Outlasts the 2.7 s timetable of a watched video, so a clear or revive started by mistake
    // would show up in the names.
    world.RunFor(3);
    EXPECT_EQ(world.round.Names(), std::vector<std::string>{"RealOver"});
}

TEST_F(NewReviveViewTest, CloseWorksOnlyWhileThePointerSwings) {
    world.Click(view, "Panel/btnRevive");
    world.Click(view, "Panel/btnClose");
    EXPECT_TRUE(world.round.calls.empty()) << "ignored while a video is pending";
    world.Click(view, "Panel/btnRevive");
    // One frame after the choice is taken back, the pointer swings again and the close button is
    // accepted. RealOver then comes within the click, and the popup is gone a frame later.
    world.app.Frame(STEP);
    world.Click(view, "Panel/btnClose");
    EXPECT_EQ(world.round.Names(), std::vector<std::string>{"RealOver"});
    world.app.Frame(STEP);
    EXPECT_FALSE(world.ViewAlive());
}

}  // namespace
