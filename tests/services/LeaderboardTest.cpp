/*
 * Drives sign-in, score reports and the leaderboard screen through GPGameService against a
 * simulated backend, and checks the local score table, its database file and the settings on their
 * own. Most flow tests build a ServicesWorld, which owns the app and steps its clock in frames of
 * 1/60 s, so latencies are tested without real waiting. A press while signed out signs in, reports
 * a best that is not yet marked as submitted, and shows the board after that report is accepted.
 * The mark lives in the app's key-value store, next to the best score itself. ThrowingSdk replaces
 * the simulation where the services have to fail with exceptions.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/store/KeyValueStore.h"
#include "game/playerdata/UserData.h"
#include "game/services/GPGameService.h"
#include "game/services/GameServicesLinks.h"
#include "game/services/GameServicesSdk.h"
#include "game/services/GameServicesSettings.h"
#include "game/services/LeaderboardOverlay.h"
#include "game/services/LocalLeaderboard.h"
#include "game/services/SimulatedGameServices.h"
#include "game/shell/HomeLinks.h"
#include "game/shell/LeaderboardHook.h"
#include "game/shell/StartupLinks.h"
#include "game/util/DataError.h"
#include "game/util/TextFile.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::App;
using engine::KeyValueStore;
using Tessaroo::GameServicesSettings;
using Tessaroo::GPGameService;
using Tessaroo::LeaderboardEntry;
using Tessaroo::LeaderboardOverlay;
using Tessaroo::LocalLeaderboard;
using Tessaroo::SimulatedGameServices;

// One simulated frame. The default sign-in latency of 0.5 s takes 30 of them, and the checks stay
// two or more frames away from such a boundary so that rounding in the clock cannot decide a
// result.
constexpr double STEP = 1.0 / 60;
constexpr const char* BOARD = "CgkI0test000000001";
// Store key that holds 1 once the current best has been accepted by the services and 0 while a
// best is still waiting to be reported.
constexpr const char* SUBMIT_FLAG = "ClassicBestScoreSubmit";

// The player identifier "me" matters to the tests: rows submitted or looked up under "me" are the
// signed-in player's own, and these are the ones the screen highlights.
GameServicesSettings Settings(double latency = 0.5, bool succeeds = true) {
    GameServicesSettings settings;
    settings.leaderboardId = BOARD;
    settings.signInLatencySeconds = latency;
    settings.signInSucceeds = succeeds;
    settings.playerId = "me";
    settings.playerName = "Me";
    return settings;
}

// One app with the game services on the simulation; every case gets a fresh one.
struct ServicesWorld {
    // The user data is initialised before the services. The raw pointer has to be taken before the
    // move, because ownership of the simulation then passes to gp; sim is a borrowed view for the
    // tests to steer and inspect it.
    explicit ServicesWorld(const GameServicesSettings& settings = Settings())
        : app(engine::AppConfig{}) {
        app.Extension<Tessaroo::UserData>().Init();
        auto sdk = std::make_unique<SimulatedGameServices>(app, settings);
        sim = sdk.get();
        gp.InitGameService(settings, std::move(sdk));
    }

    // Runs to the frame nearest to the given time. The half step absorbs rounding: if 30 frames
    // add up to slightly less than 0.5, a plain comparison with 0.5 would run a 31st. A time
    // already reached runs no frame.
    void RunUntil(double time) {
        while (app.GetClock().Time() + STEP / 2 < time) app.Frame(STEP);
    }
    void RunFor(double seconds) { RunUntil(app.GetClock().Time() + seconds); }
    double Now() { return app.GetClock().Time(); }

    // The one-second wait covers the default latency of 0.5 s, so a world with a latency above one
    // second cannot use this helper. A failed ASSERT here returns from the helper alone; the
    // calling test carries on.
    void SignInNow() {
        gp.SignIn();
        RunFor(sim->IsAuthenticated() ? 0 : 1.0);
        ASSERT_TRUE(gp.IsSignedIn());
    }
    void SetBest(std::int32_t score) {
        app.Extension<Tessaroo::UserData>().SetClassicBestScore(score);
    }
    int SubmitFlag() { return app.Store().GetInt(SUBMIT_FLAG, 0); }
    bool BoardShowing() { return sim->Overlay().IsShowing(); }
    // Presses with the configured board. The value of from can be read back through FromType once
    // the press has been accepted, which is how the tests tell an accepted press from an ignored
    // one.
    void Press(int from = 0) { gp.ShowLeaderboard(gp.LeaderboardId(), from); }

    // app is declared before gp because members are initialised in declaration order and gp is
    // fetched from app.
    App app;
    GPGameService& gp = app.Extension<GPGameService>();
    SimulatedGameServices* sim = nullptr;
};

// The row needs a child with this name that carries a Text component; the lookup is not checked
// for null.
std::string TextAt(engine::Node* row, const char* part) {
    return row->Find(part)->GetComponent<engine::Text>()->text;
}

// The colour is read from the Image on the row node itself, not from one of its text children.
bool Highlighted(engine::Node* row) {
    return row->GetComponent<engine::Image>()->color == LeaderboardOverlay::OWN_ROW_COLOR;
}

// Sign-in

TEST(LeaderboardTest, SignInAnswersAfterTheConfiguredLatency) {
    // Both outcomes are tried with two latencies, so a fixed delay or an answer that ignores the
    // settings fails at least one case.
    const struct {
        double latency;
        bool succeeds;
    } cases[] = {{0.5, true}, {2.0, true}, {0.5, false}, {1.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.latency << (c.succeeds ? " ok" : " refused"));
        ServicesWorld world(Settings(c.latency, c.succeeds));
        world.gp.SignIn();
        world.gp.SignIn();  // a second call while one is pending starts nothing
        EXPECT_TRUE(world.gp.WaitingForAuth());
        // The answer is bracketed by two frames on each side. For 0.5 s the checks fall at about
        // 0.467 s, still waiting, and 0.533 s, answered.
        world.RunUntil(c.latency - 2 * STEP);
        EXPECT_FALSE(world.gp.IsSignedIn());
        EXPECT_TRUE(world.gp.WaitingForAuth());
        world.RunUntil(c.latency + 2 * STEP);
        EXPECT_FALSE(world.gp.WaitingForAuth());
        EXPECT_EQ(world.gp.IsSignedIn(), c.succeeds);
        // A count of 1 shows both that the second call above was dropped and that a refusal is not
        // retried by the passing frames.
        EXPECT_EQ(world.sim->SignInAttempts(), 1);

        // Signed in: nothing to do. Refused: the next call tries again.
        world.gp.SignIn();
        // The attempt is counted as soon as the call is made, so no frame has to run before this
        // check.
        EXPECT_EQ(world.sim->SignInAttempts(), c.succeeds ? 1 : 2);
    }
}

// A refused sign-in drops the follow-up of the press: the waiting best of 300 is not reported and
// no board opens. The second press runs the whole chain from the start, which the submit flag of 1
// confirms.
TEST(LeaderboardTest, ARefusedSignInEndsThePressQuietlyAndTheNextPressTriesAgain) {
    ServicesWorld world(Settings(0.5, false));
    world.SetBest(300);
    world.Press();
    world.RunFor(1.0);
    EXPECT_FALSE(world.gp.WaitingForAuth());
    EXPECT_FALSE(world.BoardShowing());
    EXPECT_EQ(world.sim->ScoreReports(), 0);

    world.sim->SetSignInSucceeds(true);
    // The second that has passed also outlasts the click block; a press inside the block would be
    // ignored and start no sign-in.
    world.Press();
    world.RunFor(1.0);
    EXPECT_EQ(world.sim->SignInAttempts(), 2);
    EXPECT_TRUE(world.BoardShowing());
    EXPECT_EQ(world.SubmitFlag(), 1);
}

// Leaderboard presses

TEST(LeaderboardTest, TwoPressesWithinHalfASecondOpenTheBoardOnce) {
    ServicesWorld world;
    world.SignInNow();
    // The block is measured from the first press, so its time is taken after the sign-in has used
    // up part of the clock.
    const double start = world.Now();
    world.Press(1);
    EXPECT_TRUE(world.BoardShowing());
    EXPECT_EQ(world.gp.FromType(), 1);
    // Closed by hand so that a board seen later can only have been opened by a later press.
    world.sim->Overlay().Close();

    world.RunUntil(start + 0.4);
    world.Press(2);
    EXPECT_FALSE(world.BoardShowing());
    EXPECT_EQ(world.gp.FromType(), 1) << "an ignored press records nothing";

    // Two frames past the end of the block. The ignored press at 0.4 s must not have extended it,
    // or CanClick would still be false here.
    world.RunUntil(start + GPGameService::CLICK_BLOCK_SECONDS + 2 * STEP);
    EXPECT_TRUE(world.gp.CanClick());
    world.Press(2);
    EXPECT_TRUE(world.BoardShowing());
    EXPECT_EQ(world.gp.FromType(), 2);
}

// The click block starts even when the press is then dropped because a sign-in is pending.
// FromType stays 0, so the dropped press leaves no source behind.
TEST(LeaderboardTest, APressWhileSigningInDoesNothingAndStillBlocksPresses) {
    ServicesWorld world(Settings(1.0, true));
    world.gp.SignIn();
    world.RunUntil(0.2);
    world.Press(2);
    EXPECT_FALSE(world.gp.CanClick());
    EXPECT_EQ(world.gp.FromType(), 0);
    // The block counts from the press at 0.2 s, not from the start of the sign-in, and is checked
    // two frames before and after its end.
    world.RunUntil(0.2 + GPGameService::CLICK_BLOCK_SECONDS - 2 * STEP);
    EXPECT_FALSE(world.gp.CanClick());
    world.RunUntil(0.2 + GPGameService::CLICK_BLOCK_SECONDS + 2 * STEP);
    EXPECT_TRUE(world.gp.CanClick());

    // The extra second takes the clock past the 1.0 s latency. The pending sign-in came from
    // SignIn, and the press made meanwhile must not have attached a report or a board to it.
    world.RunFor(1.0);
    EXPECT_TRUE(world.gp.IsSignedIn());
    EXPECT_FALSE(world.BoardShowing()) << "the plain sign-in has no follow-up";
    EXPECT_EQ(world.sim->SignInAttempts(), 1);
    EXPECT_EQ(world.sim->ScoreReports(), 0);
}

// Follows the full chain for a signed-out press: sign in, report the best, set the flag, show the
// board. Nothing may be reported or shown before the sign-in has been answered.
TEST(LeaderboardTest, SignedOutPressWithANewBestSignsInSubmitsThenShows) {
    ServicesWorld world;
    world.SetBest(1234);
    ASSERT_EQ(world.SubmitFlag(), 0);
    world.Press();
    world.RunUntil(0.5 - 2 * STEP);
    EXPECT_EQ(world.sim->ScoreReports(), 0);
    EXPECT_FALSE(world.BoardShowing());
    // Three frames instead of the usual two, because the report is answered through its own
    // callback after the sign-in and the board waits for that answer.
    world.RunUntil(0.5 + 3 * STEP);
    EXPECT_EQ(world.sim->ScoreReports(), 1);
    EXPECT_EQ(world.SubmitFlag(), 1);
    ASSERT_TRUE(world.BoardShowing());
    // The board was shown after the report landed: it lists the new best.
    engine::Node* first = world.sim->Overlay().Row(0);
    EXPECT_EQ(TextAt(first, "Score"), "1234");
    EXPECT_TRUE(Highlighted(first));
}

TEST(LeaderboardTest, SignedOutPressWithTheBestAlreadySubmittedOnlyShows) {
    ServicesWorld world;
    world.SetBest(900);
    // Written after SetBest, since a new best is expected to leave the flag at 0. With the flag at
    // 1 the press goes from sign-in straight to the board.
    world.app.Store().SetInt(SUBMIT_FLAG, 1);
    world.Press();
    world.RunFor(1.0);
    EXPECT_TRUE(world.gp.IsSignedIn());
    EXPECT_TRUE(world.BoardShowing());
    EXPECT_EQ(world.sim->ScoreReports(), 0);
}

// Covers two different paths. The first press starts signed out, so it reports the best and stops
// when the report fails. The second starts signed in, and that path shows the board without
// looking for an unsent best, so the flag stays 0.
TEST(LeaderboardTest, AFailedReportKeepsTheFlagAndASignedInPressShowsWithoutResubmitting) {
    ServicesWorld world;
    world.sim->SetReportsSucceed(false);
    world.SetBest(700);
    world.Press();
    world.RunFor(1.0);
    EXPECT_EQ(world.sim->ScoreReports(), 1);
    EXPECT_EQ(world.SubmitFlag(), 0);
    EXPECT_FALSE(world.BoardShowing()) << "a failed report ends the press";

    world.sim->SetReportsSucceed(true);
    world.Press();
    // No frame runs between the press and this check: a signed-in press opens the board within the
    // call.
    EXPECT_TRUE(world.BoardShowing());
    EXPECT_EQ(world.sim->ScoreReports(), 1);
    EXPECT_EQ(world.SubmitFlag(), 0);
}

// A score submitted while signed out is dropped, not queued. The flag stays 0, so the best still
// counts as unsent and a later signed-out press can report it.
TEST(LeaderboardTest, SubmittingWhileSignedOutSendsNothing) {
    ServicesWorld world;
    world.SetBest(500);
    world.gp.SubmitScore(500);
    world.RunFor(1.0);
    EXPECT_EQ(world.sim->ScoreReports(), 0);
    EXPECT_EQ(world.SubmitFlag(), 0);
    EXPECT_TRUE(world.sim->Leaderboard().Top(BOARD, 10).empty());
}

TEST(LeaderboardTest, AnAcceptedReportMarksOnlyTheBestItCarried) {
    ServicesWorld world;
    world.SignInNow();
    world.SetBest(100);
    int succeeded = 0;
    // The callback counts instead of setting a bool, so an answer delivered twice would show up as
    // 2.
    world.gp.SubmitScore(100, [&] { ++succeeded; });
    world.RunFor(0.1);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(world.SubmitFlag(), 1);

    // A newer best arrives before the report of the old one is answered.
    world.gp.SubmitScore(100);
    // Changing the best before any frame runs places it between the report of 100 and its answer.
    world.SetBest(200);
    world.RunFor(0.1);
    // The answer for 100 must not mark 200 as submitted. If it did, a signed-out press would skip
    // the report and the services would never hear of 200 that way.
    EXPECT_EQ(world.SubmitFlag(), 0);
    world.gp.SubmitScore(200);
    world.RunFor(0.1);
    EXPECT_EQ(world.SubmitFlag(), 1);
    EXPECT_EQ(world.sim->Leaderboard().Find(BOARD, "me")->score, 200);
}

// An empty identifier opens a list of boards instead of scores, with each board's identifier in
// the Name text. The boards are submitted as b, then a, so the expected order shows that they are
// sorted.
TEST(LeaderboardTest, AnEmptyIdentifierShowsTheScreenOfEveryBoard) {
    ServicesWorld world;
    world.sim->Leaderboard().Submit("board-b", "p", "P", 5);
    world.sim->Leaderboard().Submit("board-a", "p", "P", 7);
    world.SignInNow();
    world.gp.ShowLeaderboard("", 0);
    LeaderboardOverlay& overlay = world.sim->Overlay();
    ASSERT_TRUE(overlay.IsShowing());
    EXPECT_EQ(overlay.TitleText()->text, "Leaderboards");
    EXPECT_EQ(TextAt(overlay.Row(0), "Name"), "board-a");
    EXPECT_EQ(TextAt(overlay.Row(1), "Name"), "board-b");
    // Two boards fill rows 0 and 1, and a row without an entry must be switched off.
    EXPECT_FALSE(overlay.Row(2)->ActiveSelf());
}

// Every call into the services may throw; none of it reaches the game.
class ThrowingSdk : public Tessaroo::GameServicesSdk {
public:
    // The counters in this class rise before the throw, so a test can see that a call arrived even
    // though it never returned.
    void Activate() override { throw std::runtime_error("activate"); }
    bool IsAuthenticated() const override { return authenticated; }
    void Authenticate(std::function<void(bool)>) override {
        ++attempts;
        throw std::runtime_error("sign in");
    }
    void SignOut() override { throw std::runtime_error("sign out"); }
    void ReportScore(std::int64_t, const std::string&, std::function<void(bool)>) override {
        ++reports;
        throw std::runtime_error("report");
    }
    void ShowLeaderboardUI(const std::string&) override {
        ++shows;
        throw std::runtime_error("show");
    }
    // Set directly by the test to reach the signed-in paths, since Authenticate here never
    // succeeds.
    bool authenticated = false;
    int attempts = 0;
    int reports = 0;
    int shows = 0;
};

// Exceptions from the services must stop inside GPGameService and leave it usable. The signed-out
// part checks that a thrown sign-in clears the waiting state; the signed-in part sends a report, a
// show and a sign-out.
TEST(LeaderboardTest, FailuresThrownByTheServicesEndTheAttemptQuietly) {
    App app(engine::AppConfig{});
    app.Extension<Tessaroo::UserData>().Init();
    auto& gp = app.Extension<GPGameService>();
    auto owned = std::make_unique<ThrowingSdk>();
    ThrowingSdk* sdk = owned.get();
    ASSERT_NO_THROW(gp.InitGameService(Settings(), std::move(owned)));
    ASSERT_NO_THROW(gp.SignIn());
    EXPECT_FALSE(gp.WaitingForAuth()) << "a sign-in that threw must not block the next";
    gp.SignIn();
    // Two attempts without a frame between them: the waiting state was cleared within the failed
    // call itself.
    EXPECT_EQ(sdk->attempts, 2);

    sdk->authenticated = true;
    EXPECT_NO_THROW(gp.SubmitScore(10));
    EXPECT_NO_THROW(gp.ShowLeaderboard(gp.LeaderboardId(), 0));
    EXPECT_NO_THROW(gp.SignOut());
    // Counts of 1 prove that the calls reached the services and threw there, and were not skipped
    // earlier.
    EXPECT_EQ(sdk->reports, 1);
    EXPECT_EQ(sdk->shows, 1);
    // Runs a frame as well, in case a failure was put off instead of handled.
    EXPECT_NO_THROW(app.Frame(STEP));
}

// The local table

TEST(LeaderboardTest, SubmissionsKeepEachPlayersBestInScoreOrder) {
    KeyValueStore store;  // memory only: the table lives in memory too
    LocalLeaderboard board(store);
    // Ann goes 100, 50, 400: the 50 is ignored and the 400 also brings her new name, Annie. Bo's
    // 200 and second 300 change nothing, so Bo stays ahead of Cy, who reached 300 later. A
    // negative score is a valid entry.
    const struct {
        const char* player;
        const char* name;
        std::int64_t score;
    } submissions[] = {{"a", "Ann", 100},   {"b", "Bo", 300}, {"a", "Ann", 50}, {"c", "Cy", 300},
                       {"a", "Annie", 400}, {"b", "Bo", 200}, {"b", "Bo", 300}, {"d", "Di", -5}};
    // Submit answers true for an accepted call even if the score does not beat the stored one, as
    // with Ann's 50.
    for (const auto& s : submissions) ASSERT_TRUE(board.Submit(BOARD, s.player, s.name, s.score));
    ASSERT_TRUE(board.Submit("other-board", "z", "Zed", 9999));

    // Equal scores rank by who reached them first; a repeat does not move Bo.
    const std::vector<std::pair<std::string, std::int64_t>> expected = {
        {"Annie", 400}, {"Bo", 300}, {"Cy", 300}, {"Di", -5}};
    const auto top = board.Top(BOARD, 10);
    ASSERT_EQ(top.size(), expected.size());
    for (std::size_t i = 0; i < top.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(top[i].rank, static_cast<int>(i) + 1);
        EXPECT_EQ(top[i].playerName, expected[i].first);
        EXPECT_EQ(top[i].score, expected[i].second);
    }
    EXPECT_EQ(board.Top(BOARD, 2).size(), 2u);
    EXPECT_TRUE(board.Top(BOARD, 0).empty());

    const auto cy = board.Find(BOARD, "c");
    ASSERT_TRUE(cy.has_value());
    // Ranks are consecutive and not shared on a tie: Bo is 2 and Cy is 3 although both have 300.
    EXPECT_EQ(cy->rank, 3);
    EXPECT_EQ(cy->score, 300);
    EXPECT_EQ(board.Find("other-board", "z")->rank, 1);
    EXPECT_FALSE(board.Find(BOARD, "z").has_value());
    EXPECT_FALSE(board.Find("no-board", "a").has_value());
    EXPECT_EQ(board.Boards(), (std::vector<std::string>{BOARD, "other-board"}));
}

// The table shares the store's transaction, so scores and ordinary keys reach the file together.
// The three openings check a flush followed by an abandon, a close that flushes, and the final
// content.
TEST(LeaderboardTest, ScoresSurviveReopeningTheStoreAndCommitWithItsFlush) {
    testsupport::TempFolder folder;
    const auto file = folder.Path() / "store.db";
    {
        KeyValueStore store;
        store.Open(file);
        LocalLeaderboard board(store);
        store.SetInt("ClassicBestScore", 800);
        ASSERT_TRUE(board.Submit(BOARD, "me", "Me", 800));
        ASSERT_TRUE(board.Submit(BOARD, "you", "You", 600));
        store.Flush();
        // Accepted in memory, then dropped by Abandon. If 5000 turned up after reopening, the
        // table would be writing outside the store's flush.
        ASSERT_TRUE(board.Submit(BOARD, "me", "Me", 5000));  // never flushed
        store.Abandon();
    }
    {
        KeyValueStore store;
        // The store is opened before any LocalLeaderboard exists on it, so it has to accept the
        // extra table by itself.
        ASSERT_NO_THROW(store.Open(file)) << "the leaderboard table is the store's companion";
        LocalLeaderboard board(store);
        EXPECT_EQ(store.GetInt("ClassicBestScore"), 800);
        const auto top = board.Top(BOARD, 10);
        ASSERT_EQ(top.size(), 2u);
        EXPECT_EQ(top[0].playerId, "me");
        EXPECT_EQ(top[0].score, 800) << "only flushed rows reach the file";
        EXPECT_EQ(top[1].score, 600);
        ASSERT_TRUE(board.Submit(BOARD, "you", "You", 900));
        store.Close();  // flushes
    }
    KeyValueStore store;
    store.Open(file);
    // The 900 written in the second opening now beats the 800 of "me", which moves "you" from rank
    // 2 to rank 1.
    EXPECT_EQ(LocalLeaderboard(store).Find(BOARD, "you")->rank, 1);
}

TEST(LeaderboardTest, HostileNamesAndIdentifiersAreStoredAsTheyAre) {
    testsupport::TempFolder folder;
    const auto file = folder.Path() / "store.db";
    // Each string serves as board, player and name. The one with a NUL is built with its length, 3
    // + 1 + 6 = 10, because a plain literal would end at "nul" and the case would test nothing.
    const std::vector<std::string> hostile = {
        "x'); DROP TABLE store_leaderboard; --",
        "' OR '1'='1",
        "Bob\"; DELETE FROM store; --",
        std::string("nul\0inside", 10),
        "",
    };
    {
        KeyValueStore store;
        store.Open(file);
        // A value in the store's own table, checked after reopening, to notice a statement that
        // ran from inside a string.
        store.SetInt("Gold", 42);
        LocalLeaderboard board(store);
        for (std::size_t i = 0; i < hostile.size(); ++i) {
            ASSERT_TRUE(
                board.Submit(hostile[i], hostile[i], hostile[i], static_cast<std::int64_t>(i) + 1));
            // Scores fall from 100 by one per string, so the ranking has the same order as the
            // vector and the checks below can compare by index. On the boards named after the
            // strings the score is i + 1 instead.
            ASSERT_TRUE(board.Submit(BOARD, hostile[i], hostile[i], 100 - static_cast<int>(i)));
        }
        // A match-anything identifier finds nobody who did not submit under it.
        EXPECT_FALSE(board.Find(BOARD, "' OR 1=1 --").has_value());
        store.Close();
    }
    KeyValueStore store;
    store.Open(file);
    EXPECT_EQ(store.GetInt("Gold"), 42);
    LocalLeaderboard board(store);
    const auto top = board.Top(BOARD, 10);
    ASSERT_EQ(top.size(), hostile.size());
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(top[i].playerId, hostile[i]);
        EXPECT_EQ(top[i].playerName, hostile[i]);
        const auto own = board.Top(hostile[i], 10);
        ASSERT_EQ(own.size(), 1u) << "each hostile board holds its one row";
        EXPECT_EQ(own[0].score, static_cast<std::int64_t>(i) + 1);
    }
}

// Accepting the leaderboard's table must not open the door to others. The extra table is created
// through the store's own connection and has a similar name, so a loose match on the name would
// let it pass.
TEST(LeaderboardTest, TheStoreStillRefusesADatabaseWithForeignTables) {
    testsupport::TempFolder folder;
    const auto file = folder.Path() / "store.db";
    {
        KeyValueStore store;
        store.Open(file);
        LocalLeaderboard board(store);
        ASSERT_TRUE(board.Submit(BOARD, "me", "Me", 1));
        sqlite3_exec(store.Connection(), "CREATE TABLE leaderboard_copy (x)", nullptr, nullptr,
                     nullptr);
        store.Close();
    }
    KeyValueStore store;
    EXPECT_THROW(store.Open(file), engine::StoreError);
}

// The screen

TEST(LeaderboardTest, TheScreenListsTheTopScoresWithThePlayersOwnHighlighted) {
    // The twelve others score 1000, 950 and so on down to 450. An own score of 960 ranks second,
    // which is row 1; 15 ranks thirteenth, below the listed rows, so it needs the extra line.
    const struct {
        const char* label;
        std::int64_t ownScore;
        int ownRank;  // 0: among the listed lines
        int ownRow;   // -1: shown on the extra line
    } cases[] = {{"own in the top", 960, 0, 1}, {"own below the top", 15, 13, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ServicesWorld world;
        auto& table = world.sim->Leaderboard();
        for (int i = 0; i < 12; ++i) {
            const std::string id = "p" + std::to_string(i);
            table.Submit(BOARD, id, "Player " + std::to_string(i), 1000 - 10 * (i * 5));
        }
        table.Submit(BOARD, "me", "Me", c.ownScore);
        world.SignInNow();
        world.Press();
        LeaderboardOverlay& overlay = world.sim->Overlay();
        ASSERT_TRUE(overlay.IsShowing());

        // The screen is compared with the table's own ranking, so the check follows ROWS if that
        // changes, as long as the own rank of 13 stays outside the list.
        const auto top = table.Top(BOARD, LeaderboardOverlay::ROWS);
        for (int i = 0; i < LeaderboardOverlay::ROWS; ++i) {
            SCOPED_TRACE(i);
            engine::Node* row = overlay.Row(i);
            ASSERT_TRUE(row->ActiveInHierarchy());
            EXPECT_EQ(TextAt(row, "Rank"), std::to_string(i + 1));
            EXPECT_EQ(TextAt(row, "Name"), top[i].playerName);
            EXPECT_EQ(TextAt(row, "Score"), std::to_string(top[i].score));
            // With ownRow at -1 no index matches, so in that case none of the listed rows may be
            // highlighted.
            EXPECT_EQ(Highlighted(row), i == c.ownRow);
        }
        if (c.ownRow >= 0) {
            EXPECT_EQ(TextAt(overlay.Row(c.ownRow), "Name"), "Me");
            // A player who is already listed must not appear a second time on the extra line.
            EXPECT_FALSE(overlay.OwnRow()->ActiveSelf());
        } else {
            ASSERT_TRUE(overlay.OwnRow()->ActiveInHierarchy());
            EXPECT_EQ(TextAt(overlay.OwnRow(), "Rank"), std::to_string(c.ownRank));
            EXPECT_EQ(TextAt(overlay.OwnRow(), "Score"), std::to_string(c.ownScore));
            EXPECT_TRUE(Highlighted(overlay.OwnRow()));
        }
    }
}

TEST(LeaderboardTest, TheScreenSwallowsTouchesAndItsCloseButtonHidesIt) {
    ServicesWorld world;
    world.SetBest(10);
    // Together with the signed-in press this keeps the best of 10 from being reported, so the
    // board opens empty and the note can be checked.
    world.app.Store().SetInt(SUBMIT_FLAG, 1);
    world.SignInNow();
    world.Press();
    LeaderboardOverlay& overlay = world.sim->Overlay();
    ASSERT_TRUE(overlay.IsShowing());
    EXPECT_TRUE(overlay.EmptyNote()->ActiveSelf()) << "nobody has a score yet";
    world.app.Frame(STEP);
    const engine::Vec2 centre{world.app.ScreenWidth() / 2.0f, world.app.ScreenHeight() / 2.0f};
    // The panel itself must be what the centre of the screen hits, so a touch there does not reach
    // anything underneath.
    EXPECT_EQ(world.app.Input().HitTest(centre), overlay.Panel());

    const engine::Vec2 close =
        overlay.CloseButton()->GetComponent<engine::Button>()->ScreenCenter();
    // Down and up use the same pointer and the same point, which makes them one click on the
    // button.
    world.app.Input().PointerDown(0, close);
    world.app.Input().PointerUp(0, close);
    world.app.Frame(STEP);
    EXPECT_FALSE(overlay.IsShowing());
    EXPECT_FALSE(overlay.Panel()->ActiveSelf());
}

// Settings

TEST(LeaderboardTest, SettingsComeFromTheGameServicesSection) {
    // Reads the settings file that ships with the game, so a bad edit of that file fails here. The
    // identifier is checked by length alone.
    const auto shipped = GameServicesSettings::FromJson(
        Tessaroo::TextFile::ReadJson(std::string(TESSAROO_RESOURCE_DIR) + "/settings.json"),
        "settings.json");
    EXPECT_EQ(shipped.leaderboardId.size(), 18u);
    EXPECT_DOUBLE_EQ(shipped.signInLatencySeconds, 0.5);
    EXPECT_TRUE(shipped.signInSucceeds);

    // Each document has one bad value: a negative number, a string for a number, a number for a
    // bool, a number for a string, and an array for the section. The message must name the file
    // and the key, so the exception is caught and read instead of just expected.
    const struct {
        const char* json;
        const char* key;
    } bad[] = {{R"({"gameServices": {"signInLatencySeconds": -1}})", "signInLatencySeconds"},
               {R"({"gameServices": {"signInLatencySeconds": "1"}})", "signInLatencySeconds"},
               {R"({"gameServices": {"signInSucceeds": 1}})", "signInSucceeds"},
               {R"({"gameServices": {"leaderboardId": 5}})", "leaderboardId"},
               {R"({"gameServices": []})", "\"gameServices\""}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.json);
        try {
            GameServicesSettings::FromJson(nlohmann::json::parse(c.json), "settings.json");
            // Reached only if FromJson returned, that is, if it took the bad value.
            ADD_FAILURE() << "accepted";
        } catch (const Tessaroo::DataError& error) {
            EXPECT_NE(std::string(error.what()).find("settings.json"), std::string::npos);
            EXPECT_NE(std::string(error.what()).find(c.key), std::string::npos) << error.what();
        }
    }
}

// InitGameService without arguments reads the settings from the resource folder and sets up the
// simulation itself. The expected identifier differs from BOARD, so it cannot have come from the
// test's own settings.
TEST(LeaderboardTest, PlainInitRunsTheSimulationFromTheShippedSettings) {
    engine::AppConfig config;
    config.resourceDir = TESSAROO_RESOURCE_DIR;
    App app(config);
    app.Extension<Tessaroo::UserData>().Init();
    auto& gp = app.Extension<GPGameService>();
    gp.InitGameService();
    ASSERT_TRUE(gp.IsInitialized());
    EXPECT_EQ(gp.LeaderboardId(), "CgkI0local00000001");
    gp.SignIn();
    // 28 frames are about 0.467 s, short of the shipped 0.5 s latency; the 4 after them bring the
    // clock to about 0.533 s.
    for (int i = 0; i < 28; ++i) app.Frame(STEP);
    EXPECT_FALSE(gp.IsSignedIn());
    for (int i = 0; i < 4; ++i) app.Frame(STEP);
    EXPECT_TRUE(gp.IsSignedIn());
}

TEST(LeaderboardTest, PlainInitWithoutSettingsNamesTheMissingFile) {
    engine::AppConfig config;
    config.resourceDir = std::string(TESSAROO_TEST_DATA_DIR) + "/no-such-folder";
    App app(config);
    try {
        app.Extension<GPGameService>().InitGameService();
        ADD_FAILURE() << "started without settings";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("settings"), std::string::npos) << error.what();
    }
    // The extension is the same object as in the failed call, and a failed start must not leave it
    // marked as initialised.
    EXPECT_FALSE(app.Extension<GPGameService>().IsInitialized());
}

TEST(LeaderboardTest, TheScreensButtonsReachTheServicesThroughTheirHooks) {
    engine::AppConfig config;
    config.resourceDir = TESSAROO_RESOURCE_DIR;
    App app(config);
    app.Extension<Tessaroo::UserData>().Init();
    // Marks the best as submitted, so the signed-out press below goes from sign-in to the board
    // without a report.
    app.Store().SetInt(SUBMIT_FLAG, 1);
    // Fills in the hooks, so this has to come before they are called. The rest of the test starts
    // and presses through the hooks, not through gp.
    Tessaroo::LinkGameServices(app);
    auto& gp = app.Extension<GPGameService>();
    app.Extension<Tessaroo::StartupLinks>().initGameService(app);
    ASSERT_TRUE(gp.IsInitialized());
    auto* sim = dynamic_cast<SimulatedGameServices*>(gp.Sdk());
    ASSERT_NE(sim, nullptr);

    app.Extension<Tessaroo::LeaderboardHook>().show(1);
    // 40 frames are about 0.667 s, enough for the shipped 0.5 s sign-in and the board that follows
    // it.
    for (int i = 0; i < 40; ++i) app.Frame(STEP);
    EXPECT_EQ(gp.FromType(), 1);
    EXPECT_TRUE(sim->Overlay().IsShowing());
    sim->Overlay().Close();

    // The player is signed in by now, so the board opens within the call. The source going from 1
    // back to 0 shows that this press was recorded and not blocked.
    app.Extension<Tessaroo::HomeLinks>().showLeaderboard();
    EXPECT_EQ(gp.FromType(), 0);
    EXPECT_TRUE(sim->Overlay().IsShowing());
}

}  // namespace
