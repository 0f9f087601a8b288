// The end of a round in the shipped Game scene, on the virtual clock: the
// banner, the revival offer by rewarded video, the end for good, the door,
// the new-best panel and the result popup.
#include <gtest/gtest.h>

#include <memory>

#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/round/GameOverView.h"
#include "game/round/IncreaseScore.h"
#include "game/round/ReviveView.h"
#include "game/services/AdsManager.h"
#include "game/shell/UIManager.h"
#include "game/util/SoundSink.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/PopupWorld.h"

namespace {

using roundtest::BigPiece;
using roundtest::FillAllBut;
using roundtest::SceneOptions;
using roundtest::SetPieces;
using roundtest::STEP;
using Round = Tessaroo::GameScene;

constexpr const char* BANNER = "Canvas/centerNode/goNoSpaceLeft";
constexpr const char* DOOR = "Canvas/centerNode/doorAni";

// A round on a hand-driven ad network, stuck: two big pieces on a board with one free cell.
struct EndedRound {
    // The callback is handed to SceneOptions, and the tests use it to seed the stored values or
    // game mode the round starts from. videoLoaded picks the branch: with a video the revival
    // offer comes first, without one the round ends directly.
    explicit EndedRound(bool videoLoaded, std::function<void(engine::App&)> before = {})
        : scene(SceneOptions{450, 800, std::move(before)}) {
        auto network = std::make_unique<popuptest::FakeAdNetwork>();
        // The raw pointer must be taken before the move, which leaves network null. It owns
        // nothing and is good only while the ads manager keeps the network.
        ads = network.get();
        scene.app.Extension<Tessaroo::AdsManager>().Start(
            Tessaroo::AdsSettings{}, std::move(network), Tessaroo::ServiceLog{});
        ads->loaded[Tessaroo::AdFormat::RewardAd] = videoLoaded;
        // The first deal has to be over before Stick sets its own pieces, or the deal would
        // replace them.
        scene.RunUntilTrayFilled();
        scene.RunFor(0.4);
    }
    // The drop that leaves nothing fitting.
    void Stick() {
        // With only (0, 0) free, a piece of two or more cells has nowhere to go. The -1 entries
        // leave slot 2 and the hold box, slot 3, empty, so no other piece can keep the round
        // alive.
        FillAllBut(scene, {{0, 0}});
        SetPieces(scene, {BigPiece(scene), BigPiece(scene), -1, -1});
        // The drop is reported directly, without a pointer drag, and the round must already count
        // as over when the call returns. The delays in the tests run from here.
        scene.round->OnDropSuc(1.0f);
        ASSERT_TRUE(scene.round->IsGameOver());
        stuckAt = scene.Now();
    }
    // Null covers a missing view manager, a missing view and a view that is inactive in the
    // hierarchy, so it means "not on show" and not "never created".
    Tessaroo::BaseView* View(Tessaroo::UIType type) {
        Tessaroo::UIManager* ui = Tessaroo::UIManager::Instance(scene.app);
        Tessaroo::BaseView* view = ui ? ui->GetUI(type) : nullptr;
        return view && view->GetNode()->ActiveInHierarchy() ? view : nullptr;
    }
    Tessaroo::UserData& Data() { return scene.app.Extension<Tessaroo::UserData>(); }
    int Sounds(Tessaroo::AudioIndex index) {
        return scene.app.Extension<Tessaroo::SoundSink>().Count(index);
    }

    roundtest::GameScene scene;
    popuptest::FakeAdNetwork* ads = nullptr;
    double stuckAt = 0;
};

TEST(GameOverChainTest, BannerAtHalfASecondThenTheRevivalOfferOnce) {
    EndedRound r(true);
    r.Stick();
    r.scene.RunFor(Round::GAME_OVER_DELAY - STEP);
    EXPECT_FALSE(r.scene.Node(BANNER)->ActiveInHierarchy());
    EXPECT_EQ(r.Sounds(Tessaroo::AudioIndex::GameOver), 0);
    r.scene.RunFor(2 * STEP);
    EXPECT_TRUE(r.scene.Node(BANNER)->ActiveInHierarchy());
    EXPECT_EQ(r.Sounds(Tessaroo::AudioIndex::GameOver), 1);
    // The clock stands one frame past GAME_OVER_DELAY, so this wait ends two frames short of both
    // delays together, when the offer must still be missing. The four frames after it end two
    // frames past that point.
    r.scene.RunFor(Round::SHOW_VIDEO_AD_DELAY - 3 * STEP);
    EXPECT_EQ(r.View(Tessaroo::UIType::ReviveView), nullptr);
    r.scene.RunFor(4 * STEP);  // the offer, and the frames the view manager takes to open it
    EXPECT_FALSE(r.scene.Node(BANNER)->ActiveInHierarchy());
    ASSERT_NE(r.View(Tessaroo::UIType::ReviveView), nullptr);
    EXPECT_TRUE(r.Data().ReviveShowed()) << "stored: a restart does not offer it again";
    EXPECT_FALSE(r.scene.Node(DOOR)->ActiveInHierarchy()) << "the door stays open during the offer";
}

// OnRevive starts the video and Finish(true) reports it watched; the round must run again two
// frames later. The second half then sticks the same round once more.
TEST(GameOverChainTest, AWatchedVideoRevivesWithThreeSingleCellsAndFittingDeals) {
    EndedRound r(true);
    r.Stick();
    r.scene.RunFor(Round::GAME_OVER_DELAY + Round::SHOW_VIDEO_AD_DELAY + 4 * STEP);
    auto* view = dynamic_cast<Tessaroo::ReviveView*>(r.View(Tessaroo::UIType::ReviveView));
    ASSERT_NE(view, nullptr);
    const std::uint64_t board = r.scene.round->blockBoard->Mask().Occupied();
    view->OnRevive();
    r.ads->Finish(true);
    r.scene.RunFor(2 * STEP);
    EXPECT_FALSE(r.scene.round->IsGameOver());
    // Type 0 is the single cell, which fits even the one free cell Stick left at (0, 0), so the
    // revived round has a legal move.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.scene.Block(i)->BlockType(), 0) << i;
    EXPECT_TRUE(r.scene.Block(3)->IsEmpty());
    EXPECT_EQ(r.scene.round->blockBoard->Mask().Occupied(), board) << "the board is left as it was";
    EXPECT_EQ(r.scene.round->NoGreyNum(), 2) << "the next two deals only fit";
    EXPECT_EQ(r.Sounds(Tessaroo::AudioIndex::Revive), 1);

    // Stuck again: the offer is not repeated and the round ends for good.
    SetPieces(r.scene, {BigPiece(r.scene), BigPiece(r.scene), -1, -1});
    r.scene.round->OnDropSuc(1.0f);
    // The same wait opened ReviveView the first time, so a null view now shows a withheld offer
    // and not a check made too soon.
    r.scene.RunFor(Round::GAME_OVER_DELAY + Round::SHOW_VIDEO_AD_DELAY + 4 * STEP);
    EXPECT_EQ(r.View(Tessaroo::UIType::ReviveView), nullptr);
    EXPECT_TRUE(r.scene.Node(DOOR)->ActiveInHierarchy()) << "the door closes";
    EXPECT_EQ(r.Data().LastBlocksInfo(), "");
}

// The seeded 40 is the running score. Ending for good turns it into the best score, sets the
// current score to 0 and clears the stored revival flag that would block an offer in the next
// round.
TEST(GameOverChainTest, AClosedVideoEndsTheRoundATenthOfASecondLater) {
    EndedRound r(true, [](engine::App& app) { app.Store().SetInt("ClassicCurScore", 40); });
    r.Stick();
    r.scene.RunFor(Round::GAME_OVER_DELAY + Round::SHOW_VIDEO_AD_DELAY + 4 * STEP);
    auto* view = dynamic_cast<Tessaroo::ReviveView*>(r.View(Tessaroo::UIType::ReviveView));
    ASSERT_NE(view, nullptr);
    view->OnRevive();
    r.ads->Finish(false);
    // Ends two frames short of a tenth of a second after the close; the next three frames end one
    // frame past it.
    r.scene.RunFor(0.1 - 2 * STEP);
    EXPECT_FALSE(r.scene.Node(DOOR)->ActiveInHierarchy());
    r.scene.RunFor(3 * STEP);
    EXPECT_TRUE(r.scene.Node(DOOR)->ActiveInHierarchy());
    EXPECT_EQ(r.Data().ClassicCurScore(), 0);
    EXPECT_EQ(r.Data().ClassicBestScore(), 40);
    EXPECT_FALSE(r.Data().ReviveShowed());
    EXPECT_EQ(r.Data().LastBoardInfo(), "");
}

TEST(GameOverChainTest, WithoutAVideoTheRoundEndsAndTheResultFollowsTheDoor) {
    EndedRound r(false);
    const int rounds = r.Data().RoundClassic();
    r.Stick();
    r.scene.RunFor(Round::GAME_OVER_DELAY + Round::SHOW_VIDEO_AD_DELAY + 2 * STEP);
    EXPECT_TRUE(r.scene.Node(DOOR)->ActiveInHierarchy());
    EXPECT_EQ(r.Data().RoundClassic(), rounds + 1);
    EXPECT_EQ(r.View(Tessaroo::UIType::GameOverView), nullptr) << "not before the door has shut";
    r.scene.RunFor(1.0);
    EXPECT_NE(r.View(Tessaroo::UIType::GameOverView), nullptr);
    EXPECT_EQ(r.Sounds(Tessaroo::AudioIndex::HighScoreReward), 0) << "no best to beat";
}

// A score of 150 against a best of 100 selects the panel branch, and the 10 seeded coins make the
// payment visible as 10 + 50 = 60.
TEST(GameOverChainTest, ANewBestShowsThePanelPaysFiftyCoinsThenTheResult) {
    EndedRound r(false, [](engine::App& app) {
        app.Store().SetInt("ClassicBestScore", 100);
        app.Store().SetInt("ClassicCurScore", 150);
        app.Store().SetInt("Gold", 10);
    });
    r.Stick();
    r.scene.RunFor(Round::GAME_OVER_DELAY + Round::SHOW_VIDEO_AD_DELAY + 2 * STEP);
    EXPECT_EQ(r.Data().ClassicBestScore(), 150);
    double shut = r.scene.Now();
    // The reward sound marks the start of the panel's timing, so the clock is stepped one frame at
    // a time to catch it. The two-second cap ends the loop if it never plays, and the assertion
    // below then fails.
    while (r.Sounds(Tessaroo::AudioIndex::HighScoreReward) == 0 && r.scene.Now() - shut < 2)
        r.scene.Frames(1);
    ASSERT_EQ(r.Sounds(Tessaroo::AudioIndex::HighScoreReward), 1);
    shut = r.scene.Now();
    EXPECT_TRUE(r.scene.round->goGotBestRecordPanel->ActiveInHierarchy());
    EXPECT_EQ(r.scene.TextOf("Canvas/centerNode/goGotBestRecordPanel/txtGotBestRecordScore"),
              "150");
    // The coins land 1.2 s after their flight starts at 1.5 s.
    r.scene.RunFor(1.5 + 1.2 - STEP);
    EXPECT_EQ(r.Data().Gold(), 10);
    r.scene.RunFor(2 * STEP);
    EXPECT_EQ(r.Data().Gold(), 60);
    // The result is due 1.5 + 4.3 = 5.8 s after the sound. Subtracting the current time makes this
    // a wait for a fixed moment: about 2.7 s and one frame have passed, so about 3.1 s less three
    // frames remain.
    r.scene.RunFor(shut + 1.5 + 4.3 - r.scene.Now() - 2 * STEP);
    EXPECT_EQ(r.View(Tessaroo::UIType::GameOverView), nullptr);
    r.scene.RunFor(4 * STEP);
    EXPECT_NE(r.View(Tessaroo::UIType::GameOverView), nullptr);
}

// IsVideoShowed is the stored form of the revival flag. It must win over the loaded video, so the
// wait that opens ReviveView elsewhere ends at the door.
TEST(GameOverChainTest, AnOfferAlreadyMadeBeforeARestartIsNotMadeAgain) {
    EndedRound r(true, [](engine::App& app) {
        app.Store().SetInt("ClassicCurScore", 30);
        app.Store().SetInt("IsVideoShowed", 1);
    });
    r.Stick();
    r.scene.RunFor(Round::GAME_OVER_DELAY + Round::SHOW_VIDEO_AD_DELAY + 4 * STEP);
    EXPECT_EQ(r.View(Tessaroo::UIType::ReviveView), nullptr);
    EXPECT_TRUE(r.scene.Node(DOOR)->ActiveInHierarchy()) << "straight to the end";
}

// The limit of one offer holds here too, but not through the stored data: ReviveShowed stays false
// after the offer, and the second stuck board must still go to the door.
TEST(GameOverChainTest, AChallengeRoundOffersRevivalOncePerRound) {
    EndedRound r(true, [](engine::App& app) {
        app.Extension<Tessaroo::WoodConfig>().mGameType = Tessaroo::WoodConfig::GameType::Challenge;
    });
    r.Stick();
    r.scene.RunFor(Round::GAME_OVER_DELAY + Round::SHOW_VIDEO_AD_DELAY + 4 * STEP);
    auto* view = dynamic_cast<Tessaroo::ReviveView*>(r.View(Tessaroo::UIType::ReviveView));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(r.Data().ReviveShowed()) << "a challenge keeps its flag in memory only";
    view->OnRevive();
    r.ads->Finish(true);
    r.scene.RunFor(2 * STEP);
    ASSERT_FALSE(r.scene.round->IsGameOver());
    SetPieces(r.scene, {BigPiece(r.scene), BigPiece(r.scene), -1, -1});
    r.scene.round->OnDropSuc(1.0f);
    r.scene.RunFor(Round::GAME_OVER_DELAY + Round::SHOW_VIDEO_AD_DELAY + 4 * STEP);
    EXPECT_EQ(r.View(Tessaroo::UIType::ReviveView), nullptr);
    EXPECT_TRUE(r.scene.Node(DOOR)->ActiveInHierarchy());
    r.scene.app.Extension<Tessaroo::WoodConfig>().mGameType =
        Tessaroo::WoodConfig::GameType::Default;
}

TEST(GameOverChainTest, ALoadedInterstitialComesBetweenTheDoorAndTheResult) {
    EndedRound r(false);
    r.ads->loaded[Tessaroo::AdFormat::Interstitial] = true;
    const int shows = r.ads->shows;
    r.Stick();
    // The result popup shows within this wait when no ad is loaded, so its absence below means the
    // interstitial is holding it back.
    r.scene.RunFor(Round::GAME_OVER_DELAY + Round::SHOW_VIDEO_AD_DELAY + 1.0);
    EXPECT_EQ(r.ads->shows, shows + 1) << "the interstitial is showing";
    EXPECT_EQ(r.View(Tessaroo::UIType::GameOverView), nullptr);
    // The test reports the close itself through the listener; that report is what lets the result
    // popup open.
    r.ads->listener->OnAdClosed(Tessaroo::AdFormat::Interstitial);
    r.scene.RunFor(4 * STEP);
    EXPECT_NE(r.View(Tessaroo::UIType::GameOverView), nullptr);
}

// The interstitial is loaded just as in the test before, so RemoveAD is the one difference, and
// the popup must come within the same wait.
TEST(GameOverChainTest, WithAdsRemovedTheResultFollowsWithoutAnInterstitial) {
    EndedRound r(false, [](engine::App& app) { app.Store().SetInt("RemoveAD", 1); });
    r.ads->loaded[Tessaroo::AdFormat::Interstitial] = true;
    const int shows = r.ads->shows;
    r.Stick();
    r.scene.RunFor(Round::GAME_OVER_DELAY + Round::SHOW_VIDEO_AD_DELAY + 1.0);
    EXPECT_EQ(r.ads->shows, shows);
    EXPECT_NE(r.View(Tessaroo::UIType::GameOverView), nullptr);
}

// The result of a won challenge: an interstitial first when one is loaded
// and ads are not removed; the result popup once it closes; one more
// finished challenge counted either way.
struct ChallengeResultCase {
    bool removed;
    bool loaded;
    bool interstitial;
};

class ChallengeResultTest : public ::testing::TestWithParam<ChallengeResultCase> {};

TEST_P(ChallengeResultTest, TheWinShowsItsResultAfterAnyInterstitial) {
    const ChallengeResultCase c = GetParam();
    // Capturing c by reference holds because c is declared before r and outlives it.
    EndedRound r(false, [&c](engine::App& app) {
        app.Extension<Tessaroo::WoodConfig>().mGameType = Tessaroo::WoodConfig::GameType::Challenge;
        app.Store().SetInt("RemoveAD", c.removed ? 1 : 0);
    });
    r.ads->loaded[Tessaroo::AdFormat::Interstitial] = c.loaded;
    const int shows = r.ads->shows;
    r.scene.round->CurScoreEffect()->SetCurScore(650);
    r.scene.round->ShowChallengeResult();
    EXPECT_EQ(r.Data().ChallengeFinishNum(), 1);
    r.scene.RunFor(4 * STEP);
    EXPECT_EQ(r.ads->shows, shows + (c.interstitial ? 1 : 0));
    EXPECT_EQ(r.View(Tessaroo::UIType::GameOverChallengeView) != nullptr, !c.interstitial);
    if (c.interstitial) {
        r.ads->listener->OnAdClosed(Tessaroo::AdFormat::Interstitial);
        r.scene.RunFor(4 * STEP);
        EXPECT_NE(r.View(Tessaroo::UIType::GameOverChallengeView), nullptr);
    }
    // Checked again because closing the interstitial must not count the challenge a second time.
    EXPECT_EQ(r.Data().ChallengeFinishNum(), 1);
    r.scene.app.Extension<Tessaroo::WoodConfig>().mGameType =
        Tessaroo::WoodConfig::GameType::Default;
}

// Only the first row expects an ad. The second has none loaded and the third has ads removed, so
// each condition is shown to prevent the interstitial on its own.
INSTANTIATE_TEST_SUITE_P(Ads, ChallengeResultTest,
                         ::testing::Values(ChallengeResultCase{false, true, true},
                                           ChallengeResultCase{false, false, false},
                                           ChallengeResultCase{true, true, false}));

}  // namespace
