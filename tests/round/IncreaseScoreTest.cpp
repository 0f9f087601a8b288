// The score counter on the virtual clock: the count-up, the celebration of a
// beaten best, the goal of a challenge, and the best text that follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Text.h"
#include "game/round/IncreaseScore.h"
#include "tests/support/ScoreEffectsFixture.h"

namespace {

using scorefx::EffectsApp;
using scorefx::STEP;
using Tessaroo::AudioIndex;
using Tessaroo::IncreaseScore;
using Tessaroo::WoodConfig;

// The counter on its score text, with the round's best-score text beside it.
class Counter : public EffectsApp {
public:
    // The saved scores are written before InitScore runs, because that call takes its starting
    // number from them. Counter(500, 120) therefore begins at 120 against a best of 500. A test
    // that switches the round's type afterwards has to call InitScore again.
    explicit Counter(int best = 0, int resumed = 0) {
        Data().SetClassicBestScore(best);
        Data().SetClassicCurScore(resumed);
        engine::Node* bestNode = app.SceneRoot().AddChild("bestScoreText");
        bestText = bestNode->AddComponent<engine::Text>();
        bestText->text = std::to_string(best);
        round.bestText = bestText;
        engine::Node* node = app.SceneRoot().AddChild("curScoreCommmon");
        scoreText = node->AddComponent<engine::Text>();
        scoreText->text = "0";
        counter = node->AddComponent<IncreaseScore>();
        counter->SetRound(&round);
        counter->InitScore();
    }

    // The number on screen, which lags behind GetCurScore while a count-up runs. std::stoi throws
    // on text that does not start with a number, so an empty label fails the test.
    int Shown() const { return std::stoi(scoreText->text); }
    int NewRecordSounds() { return Sounds().Count(AudioIndex::NewRecord); }

    engine::Text* scoreText = nullptr;
    engine::Text* bestText = nullptr;
    IncreaseScore* counter = nullptr;
};

// The same two saved scores are given to both counters, so the round's type alone decides between
// starting at 120 and starting at 0.
TEST(IncreaseScoreTest, InitScoreStartsFromTheResumedScoreInClassicAndFromZeroInChallenge) {
    Counter classic(500, 120);
    EXPECT_EQ(classic.counter->GetCurScore(), 120);
    EXPECT_EQ(classic.scoreText->text, "120");
    EXPECT_EQ(classic.counter->BestScore(), 500);

    Counter challenge(500, 120);
    // The constructor has already run InitScore as a classic round and shown 120; the second call
    // has to replace that number.
    challenge.round.type = WoodConfig::GameType::Challenge;
    challenge.counter->InitScore();
    EXPECT_EQ(challenge.counter->GetCurScore(), 0);
    EXPECT_EQ(challenge.scoreText->text, "0");
}

// The length depends on the points of the addition, not on the total: 30 points still take 0.3 s
// and 31 take a full second, which is why both sides of that limit are listed.
TEST(IncreaseScoreTest, CountsUpOverAThirdOfASecondUpToThirtyPointsAndASecondAbove) {
    struct Case {
        int score;
        double length;
    };
    for (const Case c : {Case{1, 0.3}, Case{30, 0.3}, Case{31, 1.0}, Case{213, 1.0}}) {
        SCOPED_TRACE(c.score);
        // Starting at 100 rather than 0 also shows that the count-up begins at the current number.
        Counter t(0, 100);
        const double start = t.Now();
        t.counter->AddScore(c.score);
        EXPECT_EQ(t.counter->GetCurScore(), 100 + c.score) << "the score is the target at once";
        EXPECT_EQ(t.Shown(), 100);
        int last = 100;
        // Stops one frame short of the end. The 1e-9 absorbs the rounding of summed frame times,
        // which could otherwise let one more frame in and finish the count-up inside the loop.
        while (t.Now() < start + c.length - STEP - 1e-9) {
            t.app.Frame(STEP);
            EXPECT_GE(t.Shown(), last) << "the number only rises";
            last = t.Shown();
        }
        // A rise of one point has no whole number between 100 and 101, so the text may reach its
        // target before the last frame; that case is left out here.
        if (c.score > 1) {
            EXPECT_LT(t.Shown(), 100 + c.score) << "not there a frame early";
        }
        EXPECT_TRUE(t.counter->IsCounting());
        t.app.Frame(STEP);
        EXPECT_EQ(t.Shown(), 100 + c.score);
        EXPECT_FALSE(t.counter->IsCounting());
    }
}

// Two additions overlap: 100 points run for a second, and 5 more arrive halfway. The second
// count-up has to start from the number shown at that moment and end at 105 after its own 0.3 s.
TEST(IncreaseScoreTest, ASecondAdditionCountsOnFromTheNumberOnScreen) {
    Counter t;
    t.counter->AddScore(100);
    t.RunFor(0.5);
    const int shown = t.Shown();
    // The checks below need a number clearly between the two ends; near 0 or near 100, a restart
    // from either end could not be told from a proper continuation.
    ASSERT_GT(shown, 10);
    ASSERT_LT(shown, 95);

    const double again = t.Now();
    t.counter->AddScore(5);
    EXPECT_EQ(t.counter->GetCurScore(), 105);
    t.app.Frame(STEP);
    EXPECT_GE(t.Shown(), shown) << "neither back to 0";
    EXPECT_LT(t.Shown(), 100) << "nor on from the old target";
    t.RunUntil(again + 0.3 - STEP);
    EXPECT_LT(t.Shown(), 105);
    t.app.Frame(STEP);
    EXPECT_EQ(t.Shown(), 105) << "the short count-up of the second addition";
}

// The 200 points need a second, so InitScore comes in the middle of the count-up. The text goes
// back to the saved 40, and the further second shows that no leftover step writes over it.
TEST(IncreaseScoreTest, InitScoreStopsARunningCountUp) {
    Counter t(0, 40);
    t.counter->AddScore(200);
    t.RunFor(0.2);
    t.counter->InitScore();
    EXPECT_EQ(t.scoreText->text, "40");
    t.RunFor(1.0);
    EXPECT_EQ(t.scoreText->text, "40");
}

// Additions in a classic round with a stored best; where the celebration lands.
TEST(IncreaseScoreTest, TheBestIsCelebratedOnceOnTheDropThatFirstPassesIt) {
    struct Case {
        const char* name;
        int best;
        int resumed;
        std::vector<int> adds;
        int firesOn;  // index into adds, -1 for never
        double at;    // seconds after that addition
    };
    // Worked through: 490 + 20 = 510 passes 500 with a 20-point drop, hence 0.5 s; 480 + 31 = 511
    // does so with 31 points, hence 1.0 s. 470 + 30 = 500 merely ties, and the next single point
    // passes. Three drops of 213 give 639, while two give 426.
    const std::vector<Case> cases = {
        {"small drop past the best", 500, 490, {20, 10, 100}, 0, 0.5},
        {"large drop past the best", 500, 480, {31, 40}, 0, 1.0},
        {"reaching the best is not passing it", 500, 470, {30, 1, 60}, 1, 0.5},
        {"passed on a later drop", 500, 0, {213, 213, 213, 5}, 2, 1.0},
        {"first round without a best", 0, 0, {100, 300, 900}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counter t(c.best, c.resumed);
        double firedAt = -1;
        for (int i = 0; i < static_cast<int>(c.adds.size()); ++i) {
            const double added = t.Now();
            t.counter->AddScore(c.adds[static_cast<std::size_t>(i)]);
            // The flag is set inside AddScore, but the sound and the animation wait for the delay,
            // so one frame before firedAt neither may have happened.
            if (i == c.firesOn) {
                firedAt = added + c.at;
                EXPECT_TRUE(t.round.gotBest) << "marked at once";
                t.RunUntil(firedAt - STEP);
                EXPECT_EQ(t.NewRecordSounds(), 0);
                EXPECT_TRUE(t.round.newRecordAniAt.empty());
            }
            // Longer than the longest delay of 1.0 s, so a celebration and its count-up are over
            // before the next addition.
            t.RunFor(1.2);
        }
        if (c.firesOn < 0) {
            EXPECT_FALSE(t.round.gotBest);
            EXPECT_EQ(t.NewRecordSounds(), 0);
            EXPECT_TRUE(t.round.newRecordAniAt.empty());
            continue;
        }
        // Counted after the whole list of additions, so the drops that follow the celebrated one,
        // such as 10 and 100 in the first case, must not have added another.
        EXPECT_EQ(t.NewRecordSounds(), 1);
        ASSERT_EQ(t.round.newRecordAniAt.size(), 1u);
        EXPECT_NEAR(t.round.newRecordAniAt[0], firedAt, 1e-6);
    }
}

// The total of 650 lies above the best of 500, so the flag is what holds the celebration back.
TEST(IncreaseScoreTest, ABestAlreadyReachedThisRoundIsNotCelebratedAgain) {
    Counter t(500, 600);
    t.round.gotBest = true;  // a resumed round above its best starts so
    t.counter->AddScore(50);
    t.RunFor(1.5);
    EXPECT_EQ(t.NewRecordSounds(), 0);
    EXPECT_TRUE(t.round.newRecordAniAt.empty());
}

// An addition of 0 is still passed on to the points task as an entry of its own, while today's
// score grows by the sum, 13 + 0 + 35 = 48.
TEST(IncreaseScoreTest, ClassicAdditionsFeedThePointsTaskAndTodaysScore) {
    Counter t(500, 0);
    const int today = t.Data().TodayPlayScore();
    t.counter->AddScore(13);
    t.counter->AddScore(0);
    t.counter->AddScore(35);
    EXPECT_EQ(t.round.points, (std::vector<int>{13, 0, 35}));
    EXPECT_EQ(t.Data().TodayPlayScore(), today + 48);
}

// 63 points beat the stored best of 40 and would be celebrated in an ordinary classic round; the
// guide flag prevents that. Today's score is still raised.
TEST(IncreaseScoreTest, TheTutorialCountsUpWithoutPointsTaskOrCelebration) {
    Counter t(40, 0);
    t.round.guide = true;
    t.counter->AddScore(63);
    t.RunFor(1.5);
    EXPECT_EQ(t.scoreText->text, "63");
    EXPECT_TRUE(t.round.points.empty());
    EXPECT_FALSE(t.round.gotBest);
    EXPECT_EQ(t.NewRecordSounds(), 0);
    EXPECT_TRUE(t.round.newRecordAniAt.empty());
    EXPECT_EQ(t.Data().TodayPlayScore(), 63);
}

// The goal is tested on every addition; the points of the drop that reaches
// it decide when the celebration plays (0.5 s up to 30 points, else 1 s)
// and the door shuts 2 s after that.
struct GoalCase {
    // Points scored first, which must leave the total below 600; `added` then has to bring it to
    // 600 or more. Both times are in seconds from that second drop.
    int before;
    int added;
    double celebrateAfter;
    double closeAfter;
};

class ChallengeGoalTest : public ::testing::TestWithParam<GoalCase> {};

// The best of 100 and the saved 300 are there to be ignored: the challenge starts at 0, and
// passing 100 on the way to 600 must not count as a new best.
TEST_P(ChallengeGoalTest, TheDropThatReachesTheGoalCelebratesThenClosesTheDoorOnce) {
    const GoalCase c = GetParam();
    Counter t(100, 300);
    t.round.type = WoodConfig::GameType::Challenge;
    t.Data().SetRoundChallengeSuc(3);
    t.Data().SetTodayPlayCount(4);
    t.counter->InitScore();
    t.counter->AddScore(c.before);
    EXPECT_FALSE(t.round.playChallengeAni);
    const double dropAt = t.Now();
    t.counter->AddScore(c.added);
    EXPECT_TRUE(t.round.playChallengeAni) << "pieces are held at once";
    EXPECT_TRUE(t.counter->ChallengeGoalReached());
    // Both totals rise with the drop itself, 3 to 4 and 4 to 5, without waiting for the
    // celebration. They are read again at the end to show that the extra 5 points did not raise
    // them twice.
    EXPECT_EQ(t.Data().RoundChallengeSuc(), 4);
    EXPECT_EQ(t.Data().TodayPlayCount(), 5);
    // A later addition (nothing should allow one) counts nothing again.
    t.counter->AddScore(5);
    // Runs half a second past the door, the later of the two events, so a second celebration or
    // closing would be caught by the size checks.
    t.RunFor(c.closeAfter + 0.5);
    ASSERT_EQ(t.round.challengeCelebrateAt.size(), 1u);
    // A timed step runs on a frame, so it may land up to one frame away from its exact time.
    EXPECT_NEAR(t.round.challengeCelebrateAt[0] - dropAt, c.celebrateAfter, STEP + 1e-9);
    ASSERT_EQ(t.round.closeDoorAt.size(), 1u);
    EXPECT_NEAR(t.round.closeDoorAt[0] - dropAt, c.closeAfter, STEP + 1e-9);
    // No calendar linked: the result follows the door at once.
    ASSERT_EQ(t.round.resultAt.size(), 1u);
    EXPECT_DOUBLE_EQ(t.round.resultAt[0], t.round.closeDoorAt[0]);
    EXPECT_EQ(t.Data().RoundChallengeSuc(), 4);
    EXPECT_EQ(t.Data().TodayPlayCount(), 5);
    EXPECT_TRUE(t.round.points.empty()) << "the points task is classic only";
    EXPECT_FALSE(t.round.gotBest) << "a challenge has no new best";
    EXPECT_EQ(t.NewRecordSounds(), 0) << "the round plays the celebration's sound";
}

// 580 + 34 = 614 with a drop above 30 points gives 1 s and 3 s, and 590 + 13 = 603 gives 0.5 s and
// 2.5 s. 570 + 30 and 569 + 31 both land on exactly 600, which counts as reached, and differ in
// their delay alone. The last case reaches the goal in one drop.
INSTANTIATE_TEST_SUITE_P(Goal600, ChallengeGoalTest,
                         ::testing::Values(GoalCase{580, 34, 1.0, 3.0}, GoalCase{590, 13, 0.5, 2.5},
                                           GoalCase{570, 30, 0.5, 2.5}, GoalCase{569, 31, 1.0, 3.0},
                                           GoalCase{0, 613, 1.0, 3.0}));

// 599 is one point short, and the 4 s wait outlasts the 3 s after which the door would shut. The
// success count stays at 1 until the replayed round reaches 600 and raises it to 2.
TEST(IncreaseScoreTest, AChallengeBelowItsGoalOrANewRoundStartsNothing) {
    Counter t(100, 300);
    t.round.type = WoodConfig::GameType::Challenge;
    t.counter->InitScore();
    t.counter->AddScore(599);
    t.RunFor(4.0);
    EXPECT_FALSE(t.round.playChallengeAni);
    EXPECT_TRUE(t.round.challengeCelebrateAt.empty());
    EXPECT_EQ(t.Data().RoundChallengeSuc(), 1);

    // A replayed round can be won again.
    t.counter->InitScore();
    EXPECT_FALSE(t.counter->ChallengeGoalReached());
    t.counter->AddScore(600);
    t.RunFor(3.0);
    EXPECT_EQ(t.round.challengeCelebrateAt.size(), 1u);
    EXPECT_EQ(t.Data().RoundChallengeSuc(), 2);
}

// The best text stays at 50 until the total passes it, then rises with the count-up. The drop from
// 40 to 60 crosses 50 on the way, so copying the running number too early would make the best text
// fall into the forties.
TEST(IncreaseScoreTest, TheBestTextFollowsTheScoreOnceTheStoredBestIsPassed) {
    Counter t(50, 0);
    t.counter->AddScore(40);
    t.RunFor(1.0);
    EXPECT_EQ(t.bestText->text, "50") << "below the best it stays";

    const double added = t.Now();
    t.counter->AddScore(20);
    while (t.Now() < added + 0.3 - 1e-9) {
        t.app.Frame(STEP);
        EXPECT_GE(std::stoi(t.bestText->text), 50) << "never below the old best on the way";
    }
    EXPECT_EQ(t.bestText->text, "60");
    // Once passed, the best text keeps following: another 5 points take both texts to 65.
    t.counter->AddScore(5);
    t.RunFor(0.3);
    EXPECT_EQ(t.bestText->text, "65");
    EXPECT_EQ(t.scoreText->text, "65");
}

}  // namespace
