/*
 * Drives the two popups that end a round, the classic result and the challenge result, through
 * their whole life on a clock stepped frame by frame. A popup is opened through PopupWorld with
 * its score, ignores its buttons' usual actions until the entry animation is over, then counts the
 * score up and accepts a press. The press starts the exit animation, and when that ends the popup
 * goes away and either the Home level loads or the round is asked to replay. PopupWorld records
 * round calls, loaded levels, sounds and analytics events, and the tests compare those records
 * with the times they expect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "game/round/GameOverChallengeView.h"
#include "game/round/GameOverView.h"
#include "game/round/ImageSwitcher.h"
#include "tests/support/PopupWorld.h"

namespace {

using popuptest::PopupWorld;
using popuptest::STEP;
using Tessaroo::AudioIndex;
using Tessaroo::GameOverChallengeView;
using Tessaroo::GameOverView;
using Tessaroo::UIType;
using Tessaroo::WoodConfig;

// Allows for rounding when many frame times are added up; a whole frame of tolerance is added
// where an event can land on a neighbouring frame.
constexpr double EPS = 1e-6;
constexpr double ENTRY = 0.45;  // the template's "GameIn"
constexpr double EXIT = 0.35;   // and "GamePanel_Out"

// Reads the state from the Animator on the popup's own root node, which has to be there, since the
// pointer is used without a check.
std::string StateOf(Tessaroo::BaseView* view) {
    return view->GetNode()->GetComponent<engine::Animator>()->CurrentState();
}

TEST(GameOverViewTest, ANewBestShowsItsTitlesAndMedals) {
    struct Case {
        int score, best;
        bool newBest;
        std::string bestText;
    };
    // The score has to be strictly higher: 800 against 800 is no new best. The text shows the
    // larger of the two numbers, so 900 against 0 reads 900 although no titles appear.
    const std::vector<Case> cases = {
        {900, 800, true, "900"},
        {800, 800, false, "800"},
        {500, 800, false, "800"},
        {900, 0, false, "900"},  // a first round has no best to beat
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score) + " against " + std::to_string(c.best));
        PopupWorld world;
        auto* view = world.Open<GameOverView>(
            UIType::GameOverView, [&c](GameOverView& v) { v.ShowSelf(c.score, c.best); });
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->GetNode()->ActiveSelf());
        EXPECT_EQ(world.TextIn(view, "Panel/Score/curScoreText"), "0");
        EXPECT_EQ(world.TextIn(view, "Panel/Best/bestScoreText"), c.bestText);
        for (const char* path : {"Panel/bestTitle1", "Panel/bestTitle2", "Panel/bestMedals"})
            EXPECT_EQ(world.ActiveIn(view, path), c.newBest) << path;
        // The sound for a new best belongs to the showing and has been played before the first
        // frame, unlike the counting sound, which waits for the end of the entry.
        EXPECT_EQ(world.Sounds(AudioIndex::BestInResult), c.newBest ? 1 : 0);
        EXPECT_EQ(StateOf(view), "GameIn");

        // One frame more than the entry, so that the frame on which it ends has been handled.
        world.RunFor(ENTRY + STEP);
        EXPECT_TRUE(view->CanClose());
        EXPECT_EQ(world.Sounds(AudioIndex::IncreaseScore), 1);
        // After the entry a new best moves the animator on to its own state; without one, it must
        // not be there.
        EXPECT_EQ(StateOf(view) == "GamePanel_NewReord", c.newBest);
    }
}

// Opens the classic result as a new best, 900 against 800, for the tests of its timing and
// buttons. A fatal failure in SetUp keeps the test body from running, so the tests can use `view`
// without checking it.
struct GameOverViewFlow : ::testing::Test {
    PopupWorld world;
    GameOverView* view = nullptr;
    double shownAt = 0;

    void SetUp() override {
        world.StartAnalytics();
        view = world.Open<GameOverView>(UIType::GameOverView,
                                        [](GameOverView& v) { v.ShowSelf(900, 800); });
        ASSERT_NE(view, nullptr);
        shownAt = world.Now();
    }
    int Shown() const { return std::stoi(world.TextIn(view, "Panel/Score/curScoreText")); }
};

TEST_F(GameOverViewFlow, TheScoreCountsUpOverASecondOnceThePanelIsIn) {
    engine::Node* background = view->background;
    ASSERT_NE(background, nullptr);
    world.RunFor(ENTRY - STEP);
    EXPECT_EQ(Shown(), 0) << "nothing counts during the entry";
    EXPECT_FALSE(view->CanClose());
    // The end of the entry is found by watching CanClose, and the count-up is timed from that
    // moment instead of from the showing.
    world.RunUntil([&] { return view->CanClose(); }, 1);
    const double countFrom = world.Now();
    EXPECT_NEAR(countFrom - shownAt, ENTRY, STEP + EPS);

    world.RunFor(0.5);
    EXPECT_GT(Shown(), 0);
    EXPECT_LT(Shown(), 900);
    world.RunUntil([&] { return Shown() == 900; }, 2);
    EXPECT_NEAR(world.Now() - countFrom, 1.0, STEP + EPS);
    // About 1.45 s have passed here, 0.45 s of entry and 1.0 s of counting, so the dimming still
    // has a little way to go. The next line runs just the remainder up to 1.5 s.
    EXPECT_LT(background->alpha, 0.7f);
    world.RunFor(shownAt + 1.5 - world.Now());
    EXPECT_NEAR(background->alpha, 0.7f, 1e-4) << "dimmed by 1.5 s";
}

// The same three buttons are pressed during the entry and again after it. The early presses must
// leave no trace in the round or the animator, and a play press after the entry leads to the Home
// level.
TEST_F(GameOverViewFlow, ButtonsWaitForTheEntryThenLeadHome) {
    world.Click(view, "Panel/btnRank");
    world.Click(view, "Panel/btnRate");
    world.Click(view, "Panel/btnPlay");
    world.app.Frame(STEP);
    EXPECT_TRUE(world.round.calls.empty()) << "ignored during the entry";
    EXPECT_EQ(StateOf(view), "GameIn");

    world.RunFor(ENTRY + STEP);
    world.Click(view, "Panel/btnRank");
    world.Click(view, "Panel/btnRate");
    const auto* rate = world.round.Find("ShowRateView");
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->args, (std::vector<double>{900, 800}));
    EXPECT_EQ(world.round.Find("ShowLeaderboard")->args, std::vector<double>{2});
    EXPECT_TRUE(view->GetNode()->ActiveSelf()) << "stays under the rating popup";

    world.Click(view, "Panel/btnPlay");
    EXPECT_EQ(StateOf(view), "GamePanel_Out");
    world.Click(view, "Panel/btnPlay");  // a second press during the exit changes nothing
    world.RunUntil([&] { return !world.loadedLevels.empty(); }, 2);
    EXPECT_EQ(world.loadedLevels, std::vector<std::string>{"Home"});
    // The popup's removal is checked a frame after the level load.
    world.app.Frame(STEP);
    EXPECT_FALSE(world.ViewAlive());
    // Seven presses give five sounds: the three on play, plus rank and rate after the entry. The
    // early rank and rate presses are silent, and the early rank press sends no event either.
    EXPECT_EQ(world.Sounds(AudioIndex::ClickBtn), 5) << "play clicks even when it does nothing";
    EXPECT_EQ(world.Events(), std::vector<std::string>{"leaderboard over_operation=click"});
    // A further second gives the second play press time to load the level again, which it must not
    // do.
    world.RunFor(1);
    EXPECT_EQ(world.loadedLevels.size(), 1u);
}

TEST_F(GameOverViewFlow, TheExitTakesItsAnimationBeforeTheSceneChanges) {
    world.RunFor(ENTRY + STEP);
    world.Click(view, "Panel/btnPlay");
    const double pressed = world.Now();
    world.RunUntil([&] { return !world.loadedLevels.empty(); }, 2);
    EXPECT_NEAR(world.loadTimes[0] - pressed, EXIT, STEP + EPS);
    // Leaving for Home goes through the level load alone, with no call to the round.
    EXPECT_TRUE(world.round.calls.empty());
}

struct ChallengeCase {
    int score;
    bool won;
};

class GameOverChallengeViewTest : public ::testing::TestWithParam<ChallengeCase> {};

// One run covers both outcomes: a win pays gold after the entry and goes Home, a loss pays nothing
// and replays the round. The config is switched to a challenge before the popup opens.
TEST_P(GameOverChallengeViewTest, WonPaysOnceAndLeavesLostReplaysTheDay) {
    const ChallengeCase c = GetParam();
    PopupWorld world;
    world.Config().mGameType = WoodConfig::GameType::Challenge;
    world.StartAnalytics();
    auto* view = world.Open<GameOverChallengeView>(
        UIType::GameOverChallengeView, [&c](GameOverChallengeView& v) { v.ShowSelf(c.score); });
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(world.ActiveIn(view, "Panel/goSuccess"), c.won);
    EXPECT_EQ(world.ActiveIn(view, "Panel/goFailure"), !c.won);
    EXPECT_EQ(view->csTitle->Index(), c.won ? 0 : 1);
    EXPECT_EQ(view->csButton->Index(), c.won ? 0 : 1);
    // The goal is filled in on the failure panel even when the day is won and that panel is
    // hidden.
    EXPECT_EQ(world.TextIn(view, "Panel/goFailure/Goal/txtNeedScore"), "600");
    EXPECT_FALSE(world.ActiveIn(view, "Panel/btnCalendar")) << "not built yet";
    EXPECT_FALSE(world.ActiveIn(view, "Panel/btnTrophy"));
    const std::string scoreText =
        c.won ? "Panel/goSuccess/txtSuccessScore" : "Panel/goFailure/txtFailureScore";
    EXPECT_EQ(world.TextIn(view, scoreText), "0");

    world.RunFor(ENTRY + STEP);
    EXPECT_TRUE(view->CanClose());
    EXPECT_EQ(world.round.Count("AddGoldWithAni"), c.won ? 1 : 0);
    if (c.won) {
        EXPECT_EQ(world.round.Find("AddGoldWithAni")->args, (std::vector<double>{10, 0, 0, 90}));
    }
    // Slightly more than the second the count-up takes, so the final number is on screen.
    world.RunFor(1.1);
    EXPECT_EQ(world.TextIn(view, scoreText), std::to_string(c.score));

    world.Click(view, "Panel/btnPlay");
    // The press itself settles whether this is a replay; the exit animation still has to run
    // before anything is done about it.
    EXPECT_EQ(view->IsReplay(), !c.won);
    world.RunFor(EXIT + 2 * STEP);
    EXPECT_FALSE(world.ViewAlive());
    EXPECT_EQ(world.round.Count("AddGoldWithAni"), c.won ? 1 : 0) << "once per showing";
    if (c.won) {
        EXPECT_EQ(world.loadedLevels, std::vector<std::string>{"Home"});
        EXPECT_EQ(world.round.Count("ReplayGame"), 0);
    } else {
        EXPECT_TRUE(world.loadedLevels.empty());
        ASSERT_EQ(world.round.Count("ReplayGame"), 1);
        EXPECT_EQ(world.round.Find("ReplayGame")->args, (std::vector<double>{1, 1, 0}));
    }
    // A win sends one event, whose value of 10 matches the first argument of the gold call; a loss
    // has to leave the list empty.
    const std::vector<std::string> paid = {"coin_get type=challenge_pass value=10"};
    EXPECT_EQ(world.Events(), c.won ? paid : std::vector<std::string>{});
}

// 600 exactly is a win and 599 a loss. With 0 the count-up has nowhere to go, and the text must
// still read 0.
INSTANTIATE_TEST_SUITE_P(Goal600, GameOverChallengeViewTest,
                         ::testing::Values(ChallengeCase{600, true}, ChallengeCase{1234, true},
                                           ChallengeCase{599, false}, ChallengeCase{0, false}));

// An early play press on a lost day leaves the replay wish set. The close button pressed later has
// to override it, or the exit would start the round again instead of going Home.
TEST(GameOverChallengeCloseTest, ClosingALostDayLeavesEvenAfterAnEarlyPlayPress) {
    PopupWorld world;
    world.Config().mGameType = WoodConfig::GameType::Challenge;
    auto* view = world.Open<GameOverChallengeView>(
        UIType::GameOverChallengeView, [](GameOverChallengeView& v) { v.ShowSelf(100); });
    ASSERT_NE(view, nullptr);
    world.Click(view, "Panel/btnPlay");
    EXPECT_TRUE(view->IsReplay()) << "the early press only remembers the wish";
    EXPECT_EQ(StateOf(view), "GameIn");
    world.RunFor(ENTRY + STEP);
    world.Click(view, "Panel/btnClose");
    world.RunFor(EXIT + 2 * STEP);
    EXPECT_EQ(world.loadedLevels, std::vector<std::string>{"Home"});
    EXPECT_EQ(world.round.Count("ReplayGame"), 0);
}

}  // namespace
