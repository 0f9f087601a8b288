/*
 * Taps through the settings popup in a simulated world and checks what each button does to the
 * player data, the sounds, the round and the ads. The popup is cached: buttons that leave it hide
 * it, and OpenSettings shows the same object again. The sound and music switches write to the
 * store and change their own faces. Replay is the longest path: the tap hides the popup and closes
 * the door, and after a delay either the round restarts or an interstitial shows and the restart
 * waits for it to close. The isReplayGameAD flag carries over from one replay to the next.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/store/KeyValueStore.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/services/AdFormat.h"
#include "game/services/AdOverlay.h"
#include "game/shell/AudioManager.h"
#include "game/shell/LeaderboardHook.h"
#include "game/shell/RateBar.h"
#include "game/shell/RateView.h"
#include "game/shell/SettingsView.h"
#include "game/shell/SpriteSwitcher.h"
#include "game/util/SoundSink.h"
#include "tests/support/ShellWorld.h"

namespace {

using shelltest::ShellWorld;
using shelltest::WorldOptions;
using Tessaroo::AudioIndex;
using Tessaroo::SettingsView;
using Tessaroo::UIType;
using Tessaroo::WoodConfig;

using Strings = std::vector<std::string>;

// The flag tells the popup whether it was opened at home or in a round. The closing true asks for
// it to be cached.
SettingsView* OpenSettings(ShellWorld& world, bool isHome) {
    return world.Open<SettingsView>(
        UIType::SettingView, [isHome](SettingsView& view) { view.Open(isHome); }, true);
}

TEST(SettingsViewTest, OpensWithTheVersionAndReplayOnlyInARound) {
    // A new world for each value, so the cached popup from the first pass cannot carry its state
    // into the second.
    for (bool isHome : {false, true}) {
        SCOPED_TRACE(isHome);
        ShellWorld world;
        SettingsView* view = OpenSettings(world, isHome);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->GetNode()->ActiveSelf());
        EXPECT_EQ(view->txtVersion->text, "Ver:2.3.4");
        ASSERT_NE(view->GoBtnReplay, nullptr);
        EXPECT_EQ(view->GoBtnReplay->ActiveSelf(), !isHome);
        EXPECT_TRUE(view->isCache);
    }
}

TEST(SettingsViewTest, SoundSwitchIsHeardOnlyWhenTurnedOnAndPersists) {
    ShellWorld world;
    SettingsView* view = OpenSettings(world, false);
    ASSERT_NE(view, nullptr);
    // The switcher and the image sit on the same node, so the sprite shows which face is up.
    auto* image = view->changeSound->GetNode()->GetComponent<engine::Image>();
    EXPECT_TRUE(view->imgSoundOn->ActiveSelf());
    EXPECT_FALSE(view->imgSoundOff->ActiveSelf());
    EXPECT_EQ(image->sprite, "Sprites/wood_cell_0");

    // The switch face takes the picture's own size (the wood cells are 128 square).
    view->changeSound->GetNode()->size = {10, 10};
    const auto heard = world.Audible();
    world.Tap(view->GetNode(), "Panel/BtnSound");
    EXPECT_FALSE(world.data.SoundEnable());
    EXPECT_EQ(world.Audible(), heard) << "switched off: the click is silent";
    // The sink counts the click although it was not audible. The setting changes before the click
    // is played, so switching off is silent and switching on is heard.
    EXPECT_EQ(world.app.Extension<Tessaroo::SoundSink>().Count(AudioIndex::ClickBtn), 1);
    EXPECT_FALSE(view->imgSoundOn->ActiveSelf());
    EXPECT_TRUE(view->imgSoundOff->ActiveSelf());
    EXPECT_EQ(image->sprite, "Sprites/wood_cell_0_grey");
    // Face 0 is on and face 1 is off, for the music switch as well.
    EXPECT_EQ(view->changeSound->Current(), 1);
    EXPECT_EQ(view->changeSound->GetNode()->size, (engine::Vec2{128, 128}));
    EXPECT_EQ(world.app.Store().GetInt("SoundEnable", -1), 0);

    world.Tap(view->GetNode(), "Panel/BtnSound");
    EXPECT_TRUE(world.data.SoundEnable());
    EXPECT_EQ(world.Audible(), heard + 1) << "switched on: one click";
    EXPECT_EQ(image->sprite, "Sprites/wood_cell_0");

    // The third tap leaves sound off, which is not the starting state, so finding it off after a
    // reload shows that it was saved.
    world.Tap(view->GetNode(), "Panel/BtnSound");  // off again, then a new launch
    const auto file = world.app.Store().File();
    world.app.Store().Close();
    engine::KeyValueStore store;
    store.Open(file);
    Tessaroo::WoodConfig config;
    // Built straight on the second store with a new config, so nothing from the running app can
    // supply the answer.
    Tessaroo::UserData next(store, config);
    next.Init();
    EXPECT_FALSE(next.SoundEnable());
    // Music was not touched and is still on: the two settings are stored apart.
    EXPECT_TRUE(next.MusicEnable());
}

TEST(SettingsViewTest, MusicSwitchStopsAndStartsTheLoopShowsItsStateAndClicks) {
    ShellWorld world;
    Tessaroo::AudioManager& audio = world.app.Extension<Tessaroo::AudioManager>();
    EXPECT_TRUE(audio.MusicPlaying()) << "music plays from start-up for a new player";
    SettingsView* view = OpenSettings(world, false);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->imgMusicOn->ActiveSelf());
    EXPECT_FALSE(view->imgMusicOff->ActiveSelf());
    // Sound stays enabled throughout this test, so the music button's click is heard even as the
    // music stops.
    const auto heard = world.Audible();
    world.Tap(view->GetNode(), "Panel/BtnMusic");
    EXPECT_FALSE(world.data.MusicEnable());
    EXPECT_EQ(world.app.Store().GetInt("MusicEnable", -1), 0);
    EXPECT_FALSE(audio.MusicPlaying());
    EXPECT_FALSE(view->imgMusicOn->ActiveSelf());
    EXPECT_TRUE(view->imgMusicOff->ActiveSelf());
    EXPECT_EQ(view->changeMusic->Current(), 1);
    EXPECT_TRUE(world.data.SoundEnable());
    EXPECT_TRUE(view->imgSoundOn->ActiveSelf()) << "the sound switch keeps its own face";
    EXPECT_EQ(world.Audible(), heard + 1);
    world.Tap(view->GetNode(), "Panel/BtnMusic");
    EXPECT_TRUE(world.data.MusicEnable());
    EXPECT_TRUE(audio.MusicPlaying());
    EXPECT_EQ(view->changeMusic->Current(), 0);
    EXPECT_TRUE(view->GetNode()->ActiveSelf()) << "the popup stays open";
}

TEST(SettingsViewTest, BackHidesTheCachedPopupWithTwoClicks) {
    ShellWorld world;
    SettingsView* view = OpenSettings(world, false);
    ASSERT_NE(view, nullptr);
    auto& sink = world.app.Extension<Tessaroo::SoundSink>();
    world.Tap(view->GetNode(), "Panel/BtnClose");
    EXPECT_FALSE(view->GetNode()->ActiveSelf());
    EXPECT_EQ(sink.Count(AudioIndex::ClickBtn), 2) << "the button's click and the close's";
    // The same pointer comes back, so the popup was hidden and not destroyed.
    EXPECT_EQ(OpenSettings(world, false), view) << "kept for the next request";
    EXPECT_TRUE(world.round.calls.empty());
}

TEST(SettingsViewTest, HomeSavesTheRoundBeforeLeavingAndDoesNothingAtHome) {
    {
        ShellWorld world;
        SettingsView* view = OpenSettings(world, false);
        ASSERT_NE(view, nullptr);
        world.Tap(view->GetNode(), "Panel/BtnHome");
        EXPECT_FALSE(view->GetNode()->ActiveSelf());
        // The order matters: the round has to be saved before the scene that holds it is left.
        EXPECT_EQ(world.round.calls, (Strings{"SaveGameInfo", "LoadHome"}));
    }
    {
        WorldOptions home;
        home.scene = "Home";
        ShellWorld world(home);
        SettingsView* view = OpenSettings(world, true);
        ASSERT_NE(view, nullptr);
        // Nothing to go home to: the button is not shown, and the call only closes.
        EXPECT_FALSE(view->GetNode()->Find("Panel/BtnHome")->ActiveSelf());
        // Called directly because the hidden button cannot be tapped.
        view->OnHome();
        EXPECT_FALSE(view->GetNode()->ActiveSelf());
        EXPECT_TRUE(world.round.calls.empty());
    }
}

TEST(SettingsViewTest, LeaderboardIsToldWhereItWasOpenedFrom) {
    for (const char* scene : {"Game", "Home"}) {
        SCOPED_TRACE(scene);
        WorldOptions options;
        options.scene = scene;
        ShellWorld world(options);
        std::vector<int> from;
        world.app.Extension<Tessaroo::LeaderboardHook>().show = [&from](int f) {
            from.push_back(f);
        };
        SettingsView* view = OpenSettings(world, std::string(scene) == "Home");
        ASSERT_NE(view, nullptr);
        world.Tap(view->GetNode(), "Panel/BtnRank");
        // The hook is given 0 when opened from home and 1 from a round.
        EXPECT_EQ(from, (std::vector<int>{std::string(scene) == "Home" ? 0 : 1}));
        EXPECT_TRUE(view->GetNode()->ActiveSelf()) << "the popup stays open";
    }
    ShellWorld unhooked;  // no leaderboard yet: only the click
    SettingsView* view = OpenSettings(unhooked, false);
    ASSERT_NE(view, nullptr);
    unhooked.Tap(view->GetNode(), "Panel/BtnRank");
    EXPECT_EQ(unhooked.app.Extension<Tessaroo::SoundSink>().Count(AudioIndex::ClickBtn), 1);
}

TEST(SettingsViewTest, RateOpensAFreshRatingPopupFromSettings) {
    ShellWorld world;
    SettingsView* view = OpenSettings(world, false);
    ASSERT_NE(view, nullptr);
    world.Tap(view->GetNode(), "Panel/BtnRate");
    EXPECT_FALSE(view->GetNode()->ActiveSelf());
    // The rating popup needs a few frames to come up after settings hides.
    world.Frames(3);
    auto* rate = world.Shown<Tessaroo::RateView>(UIType::RateView);
    ASSERT_NE(rate, nullptr);
    EXPECT_FALSE(rate->IsAuto());
    EXPECT_EQ(rate->CurScore(), 0);
    EXPECT_EQ(rate->BestScore(), 1);
    EXPECT_FALSE(rate->isCache);
    EXPECT_EQ(rate->rateBar->Count(), 0);
    EXPECT_EQ(rate->rateBar->tipText->text, Tessaroo::RateBar::TIP_RATE);
}

// Replay: the door closes at once, the round restarts 1.5 s later (or after the ad).
struct ReplayCase {
    const char* name;
    bool removeAds;
    // Steps and score together decide whether a replay is early: at most 2 moves and at most 18
    // points.
    int steps;
    int score;
    bool armed;  // an earlier early replay
    bool adLoaded;
    WoodConfig::GameType gameType;
    bool expectAd;
    bool expectArmedAfter;
    Strings expectEvents;
};

// Makes a failing case print its name instead of its bytes.
void PrintTo(const ReplayCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplayTest : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(ReplayTest, FollowsTheInterstitialRule) {
    const ReplayCase& c = GetParam();
    ShellWorld world;
    auto& sim = world.StartAds();
    // Loading comes after StartAds and is skipped for the case that needs no ad to be ready.
    if (c.adLoaded) world.LoadInterstitial();
    world.data.SetHasRemoveAD(c.removeAds);
    WoodConfig& config = world.app.Extension<WoodConfig>();
    // All that the ad rule depends on is in place before the popup opens: the flag, the game type,
    // the steps and the score.
    config.isReplayGameAD = c.armed;
    config.mGameType = c.gameType;
    world.round.steps = c.steps;
    world.round.score = c.score;
    SettingsView* view = OpenSettings(world, false);
    ASSERT_NE(view, nullptr);

    world.Tap(view->GetNode(), "Panel/GoBtnReplay");
    const double tapped = world.Now();
    EXPECT_FALSE(view->GetNode()->ActiveSelf());
    ASSERT_EQ(world.round.closeDoorTimes.size(), 1u);
    EXPECT_NEAR(world.round.closeDoorTimes[0], tapped, 1e-9);
    // Stops two frames short of the delay, then runs to two frames past it. The restart or the ad
    // has to fall between these two points.
    world.RunUntil(tapped + SettingsView::REPLAY_DELAY - 2 * shelltest::STEP);
    EXPECT_TRUE(world.round.replayTimes.empty()) << "not before 1.5 s";
    world.RunUntil(tapped + SettingsView::REPLAY_DELAY + 2 * shelltest::STEP);

    if (c.expectAd) {
        EXPECT_TRUE(world.round.replayTimes.empty()) << "the ad comes first";
        EXPECT_TRUE(sim.IsShowing(Tessaroo::AdFormat::Interstitial));
        // Time passing does not restart the round while the ad is up; closing the ad does.
        world.RunFor(2.0);
        EXPECT_TRUE(world.round.replayTimes.empty()) << "still watching";
        sim.Overlay().Close();
        const double closed = world.Now();
        world.Frames(1);
        ASSERT_EQ(world.round.replayTimes.size(), 1u);
        EXPECT_NEAR(world.round.replayTimes[0], closed + shelltest::STEP, 1e-9)
            << "on the next tween update after the close";
    } else {
        EXPECT_FALSE(sim.IsShowing(Tessaroo::AdFormat::Interstitial));
        // The restart can only happen on a frame, so it may miss the exact delay by up to half a
        // frame.
        ASSERT_EQ(world.round.replayTimes.size(), 1u);
        EXPECT_NEAR(world.round.replayTimes[0], tapped + SettingsView::REPLAY_DELAY,
                    shelltest::STEP / 2);
    }
    // Further frames give a second restart, from both the delay and the ad's close, a chance to
    // show up.
    world.Frames(2);
    EXPECT_EQ(world.round.replayTimes.size(), 1u) << "one restart only";
    EXPECT_EQ(config.isReplayGameAD, c.expectArmedAfter);
    EXPECT_EQ(world.Events(), c.expectEvents);
    // Of the cases listed, only NoAdLoaded gets in here: no ad was shown, yet ads are allowed and
    // the flag is not armed. The failed attempt must have started a request, which may have
    // finished by now.
    if (!c.expectAd && !c.removeAds && !c.expectArmedAfter) {
        EXPECT_TRUE(world.Ads().IsInterstitialRequesting() || world.Ads().IsInterstitialLoaded())
            << "a missing ad is asked for";
    }
}

// The events expected when a loaded ad is shown, in the order they are sent. The spelling must
// match the sent strings exactly. The Default game type reports as replay_classic and Challenge as
// replay_challenge.
const Strings CLASSIC_SHOWN = {"interstitial:interstital_request_success=replay_classic",
                               "interstitial:interstital_request=replay_classic",
                               "interstitial:interstital_show_success=replay_classic"};

// Removed ads skip the rule altogether: no event is sent and an armed flag stays armed. Otherwise
// an early replay (2 moves and 18 points at the edge) restarts without an ad and arms the flag.
// Three moves with 0 points, or 19 points with no move, is no longer early and asks for an ad. An
// armed flag asks for one even after 1 move and 12 points, and is then cleared. With no ad loaded,
// the request event alone is sent and the round restarts after the usual delay.
INSTANTIATE_TEST_SUITE_P(
    SettingsViewTest, ReplayTest,
    ::testing::Values(
        ReplayCase{"AdsRemoved",
                   true,
                   30,
                   400,
                   true,
                   true,
                   WoodConfig::GameType::Default,
                   false,
                   true,
                   {}},
        ReplayCase{"EarlyArmsTheFlag",
                   false,
                   1,
                   12,
                   false,
                   true,
                   WoodConfig::GameType::Default,
                   false,
                   true,
                   {}},
        ReplayCase{
            "EarlyEdge", false, 2, 18, false, true, WoodConfig::GameType::Default, false, true, {}},
        ReplayCase{"ArmedShowsEvenEarly", false, 1, 12, true, true, WoodConfig::GameType::Default,
                   true, false, CLASSIC_SHOWN},
        ReplayCase{"ThreeMoves", false, 3, 0, false, true, WoodConfig::GameType::Default, true,
                   false, CLASSIC_SHOWN},
        ReplayCase{"NineteenPoints", false, 0, 19, false, true, WoodConfig::GameType::Default, true,
                   false, CLASSIC_SHOWN},
        ReplayCase{"ChallengePlacement",
                   false,
                   5,
                   100,
                   false,
                   true,
                   WoodConfig::GameType::Challenge,
                   true,
                   false,
                   {"interstitial:interstital_request_success=replay_challenge",
                    "interstitial:interstital_request=replay_challenge",
                    "interstitial:interstital_show_success=replay_challenge"}},
        ReplayCase{"NoAdLoaded",
                   false,
                   5,
                   100,
                   false,
                   false,
                   WoodConfig::GameType::Default,
                   false,
                   false,
                   {"interstitial:interstital_request=replay_classic"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsViewTest, EarlyReplayArmsTheNextOneForAnAd) {
    ShellWorld world;
    auto& sim = world.StartAds();
    world.LoadInterstitial();
    // Both replays see the same 1 move and 12 points, so the different outcome comes from the flag
    // the first one armed.
    world.round.steps = 1;
    world.round.score = 12;
    for (int replay = 0; replay < 2; ++replay) {
        SettingsView* view = OpenSettings(world, false);
        ASSERT_NE(view, nullptr);
        world.Tap(view->GetNode(), "Panel/GoBtnReplay");
        // Runs past the delay so that the first replay has finished before settings opens again.
        world.RunFor(SettingsView::REPLAY_DELAY + 0.1);
    }
    EXPECT_EQ(world.round.replayTimes.size(), 1u) << "the first replay restarted at once";
    EXPECT_TRUE(sim.IsShowing(Tessaroo::AdFormat::Interstitial)) << "the second shows the ad";
    sim.Overlay().Close();
    world.Frames(2);
    EXPECT_EQ(world.round.replayTimes.size(), 2u);
    // Showing the ad cleared the flag, so a later early replay would start over by arming it.
    EXPECT_FALSE(world.app.Extension<WoodConfig>().isReplayGameAD);
}

TEST(SettingsViewTest, WithoutARoundTheRoundButtonsOnlyClose) {
    WorldOptions options;
    // No round is linked, so the two round buttons have nothing to act on.
    options.linkRound = false;
    ShellWorld world(options);
    for (const char* button : {"Panel/GoBtnReplay", "Panel/BtnHome"}) {
        // Opened again for each button, because the previous one hid the popup.
        SettingsView* view = OpenSettings(world, false);
        ASSERT_NE(view, nullptr);
        world.Tap(view->GetNode(), button);
        // Waits out the whole replay delay, so a restart scheduled for later would also be
        // noticed.
        world.RunFor(SettingsView::REPLAY_DELAY + 0.1);
        EXPECT_FALSE(view->GetNode()->ActiveSelf()) << button;
    }
    EXPECT_TRUE(world.round.calls.empty());
}

}  // namespace
