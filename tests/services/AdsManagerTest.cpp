/*
 * These tests drive the ad manager inside a real App, moving its virtual clock in fixed frames so
 * that load delays, retries and countdowns can be checked to within a few hundredths of a second.
 * AdsWorld wires the pieces: it hands a simulated network to the manager, keeps a raw pointer to
 * it for attempt counts and the overlay, and gathers log lines and analytics events. A typical
 * case requests an ad, runs frames past the load delay, shows it, runs one more frame so that the
 * overlay appears, and presses the close button through the input router. The last two cases start
 * the manager without these helpers, from a settings file in the resource folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/input/InputRouter.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/playerdata/UserData.h"
#include "game/services/AdOverlay.h"
#include "game/services/AdsManager.h"
#include "game/services/AdsSettings.h"
#include "game/services/AnalyticsSink.h"
#include "game/services/SimulatedAdNetwork.h"
#include "game/util/DataError.h"
#include "game/util/TextFile.h"
#include "tests/support/PixelCamera.h"

namespace {

using engine::App;
using engine::Vec2;
using Tessaroo::AdFormat;
using Tessaroo::AdOverlay;
using Tessaroo::AdsManager;
using Tessaroo::AdsSettings;
using Tessaroo::SimulatedAdNetwork;

// One frame in seconds. Time margins in the tests are a few frames wide: 0.05 s is three frames.
constexpr double STEP = 1.0 / 60;

// Keeps its own copy of name and parameters, since a string_view must not be kept past the call
// that passed it.
struct RecordingSink : Tessaroo::AnalyticsSink {
    struct Event {
        std::string name;
        Tessaroo::AnalyticsParams params;
    };
    std::vector<Event> events;
    void LogEvent(std::string_view name, const Tessaroo::AnalyticsParams& params) override {
        events.push_back({std::string(name), params});
    }
};

// The model has to be set before the App is built, so AdsWorld calls this in its initialiser list.
engine::AppConfig ConfigFor(const std::string& model) {
    engine::AppConfig config;
    config.device.model = model;
    return config;
}

// One app with the ads started on the simulation; every case gets a fresh one.
struct AdsWorld {
    // The member initialisers below have run before this body starts, so `ads`, `sink` and
    // `errors` are ready when Start writes its first log lines.
    explicit AdsWorld(const std::string& model = "desktop", AdsSettings settings = Defaults())
        : app(ConfigFor(model)) {
        auto network = std::make_unique<SimulatedAdNetwork>(app, settings);
        // Taken before the move below, which leaves `network` empty.
        sim = network.get();
        Tessaroo::ServiceLog log;
        // The lambda holds `this`, so an AdsWorld has to stay at the address where it was built.
        log.error = [this](std::string_view line) { errors.emplace_back(line); };
        // The log goes in with Start because Start itself reports whether the device is excluded,
        // and a test counts that line.
        ads.Start(settings, std::move(network), log);
        ads.SetAnalyticsSink(&sink);
    }

    // Static, because it serves as a default argument before an AdsWorld exists. With a fill rate
    // of 1 loads succeed after 1 s; tests that need failures change the rate or queue outcomes.
    static AdsSettings Defaults() {
        AdsSettings settings;
        settings.loadLatencySeconds = 1.0;
        settings.fillRate = 1.0;
        settings.rewardedVideoSeconds = 5.0;
        settings.rewardedUnit = "unit-rv";
        return settings;
    }

    // Whole fixed steps until the virtual clock reaches `time`.
    void RunUntil(double time) {
        while (app.GetClock().Time() + STEP / 2 < time) app.Frame(STEP);
    }
    // The half step of tolerance in RunUntil keeps rounding in the clock from adding a frame: from
    // time 0, RunFor(1.1) is 66 frames. A target already reached runs none.
    void RunFor(double seconds) { RunUntil(app.GetClock().Time() + seconds); }

    // Press and release share pointer 0 and one position, which makes them a click. The frame
    // afterwards also moves the clock on by one step.
    void ClickAt(Vec2 screen) {
        app.Input().PointerDown(0, screen);
        app.Input().PointerUp(0, screen);
        app.Frame(STEP);
    }
    AdOverlay& Overlay() { return sim->Overlay(); }
    // Goes through hit testing instead of calling the overlay, so it works just while the button
    // is on screen and nothing covers it.
    void PressClose() {
        ClickAt(Overlay().CloseButton()->GetComponent<engine::Button>()->ScreenCenter());
    }
    // rfind with position 0 can match at the start of the line and nowhere else, so the comparison
    // adds 1 for a line with the prefix and 0 otherwise.
    int CountErrors(const std::string& prefix) const {
        int n = 0;
        for (const auto& line : errors) n += line.rfind(prefix, 0) == 0;
        return n;
    }
    // A rewarded video loaded and ready to show.
    void LoadRewarded() {
        // The wait of 1.1 s fits the default latency of 1 s; a world with a longer latency would
        // fail here. A failed ASSERT leaves this helper but not the test that called it.
        ads.RequestRewardBasedVideo();
        RunFor(1.1);
        ASSERT_TRUE(ads.IsRewardVideoLoaded());
    }

    // Has to stay ahead of `ads`, which is a reference initialised from it.
    App app;
    AdsManager& ads = app.Extension<AdsManager>();
    SimulatedAdNetwork* sim = nullptr;
    RecordingSink sink;
    std::vector<std::string> errors;
};

TEST(AdsManagerTest, RewardedLoadCompletesAfterTheConfiguredLatency) {
    for (double latency : {1.0, 2.5}) {
        SCOPED_TRACE(latency);
        AdsSettings settings = AdsWorld::Defaults();
        settings.loadLatencySeconds = latency;
        AdsWorld world("desktop", settings);
        int loadedEvents = 0;
        world.ads.AddOnAdLoaded([&] { ++loadedEvents; });

        world.ads.RequestRewardBasedVideo();
        // Looks three frames before and three frames after the load is due: for a latency of 2.5
        // s, at 2.45 s and 2.55 s.
        world.RunUntil(latency - 0.05);
        EXPECT_FALSE(world.ads.IsRewardVideoLoaded());
        EXPECT_EQ(loadedEvents, 0);
        world.RunUntil(latency + 0.05);
        EXPECT_TRUE(world.ads.IsRewardVideoLoaded());
        EXPECT_EQ(loadedEvents, 1);
        EXPECT_EQ(world.CountErrors("ADRequest>>>>>>>>>>>>>>>>>====>unit-rv"), 1);

        // Already loaded: a second request starts nothing.
        world.ads.RequestRewardBasedVideo();
        // Long enough for a second load to finish if one had started.
        world.RunFor(latency + 1);
        EXPECT_EQ(world.sim->LoadAttempts(AdFormat::RewardAd), 1);
        EXPECT_EQ(loadedEvents, 1);
    }
}

TEST(AdsManagerTest, OnAdLoadedReachesOnlyCurrentSubscribers) {
    AdsWorld world;
    int kept = 0, removed = 0;
    world.ads.AddOnAdLoaded([&] { ++kept; });
    // The returned id is the handle for unsubscribing; the first listener's id is dropped because
    // it stays subscribed.
    const int id = world.ads.AddOnAdLoaded([&] { ++removed; });
    world.ads.RemoveOnAdLoaded(id);
    world.LoadRewarded();
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(removed, 0);
}

TEST(AdsManagerTest, FailedInterstitialRetriesTenTimesThreeSecondsApartThenStops) {
    AdsSettings settings = AdsWorld::Defaults();
    settings.loadLatencySeconds = 0.5;
    // With a fill rate of 0 the loads in this case fail, which sets off the retries.
    settings.fillRate = 0;
    AdsWorld world("desktop", settings);
    auto attempts = [&] { return world.sim->LoadAttempts(AdFormat::Interstitial); };

    world.ads.RequestInterstitial();
    EXPECT_TRUE(world.ads.IsInterstitialRequesting());
    // The return value is the number of retries left: 10 after the request, 0 once the series is
    // over.
    EXPECT_EQ(world.ads.ReLoadInterstitialAD(), 10);
    // The first load waits 3 s as well, so the request alone counts as no attempt yet.
    world.RunUntil(2.95);
    EXPECT_EQ(attempts(), 0);
    world.RunUntil(3.05);
    EXPECT_EQ(attempts(), 1);
    // Each failure (0.5 s after its load) waits 3 s before the next attempt.
    world.RunUntil(3.5 + 2.95);
    EXPECT_EQ(attempts(), 1);
    world.ads.RequestInterstitial();  // in flight: ignored
    // The first load starts at 3.0 s and fails at 3.5 s, so the second starts at 6.5 s; this looks
    // at 6.55 s.
    world.RunUntil(3.5 + 3.05);
    EXPECT_EQ(attempts(), 2);

    // Attempt n starts at 3.5 * n - 0.5 s. The eleventh starts at 38.0 s and fails at 38.5 s, just
    // before this check at 38.6 s: one first try and ten retries.
    world.RunUntil(3.5 * 11 + 0.1);
    EXPECT_EQ(attempts(), 11);
    EXPECT_FALSE(world.ads.IsInterstitialRequesting());
    EXPECT_EQ(world.ads.ReLoadInterstitialAD(), 0);
    world.RunFor(30);
    EXPECT_EQ(attempts(), 11);

    // A new request starts a new series of eleven.
    world.ads.RequestInterstitial();
    EXPECT_EQ(world.ads.ReLoadInterstitialAD(), 10);
    // A whole second series takes 38.5 s; the extra 30 s would expose a twelfth attempt.
    world.RunFor(3.5 * 11 + 30);
    EXPECT_EQ(attempts(), 22);
    EXPECT_FALSE(world.ads.IsInterstitialLoaded());
}

TEST(AdsManagerTest, InterstitialRetryThatFillsEndsTheSeries) {
    AdsSettings settings = AdsWorld::Defaults();
    settings.loadLatencySeconds = 0.5;
    AdsWorld world("desktop", settings);
    // Queued outcomes are used in order and override the fill rate of 1. The first load runs from
    // 3.0 to 3.5 s and fails, the second runs from 6.5 to 7.0 s and fills, hence the looks at 6.95
    // and 7.05 s.
    world.sim->QueueFills({false, true});
    world.ads.RequestInterstitial();
    world.RunUntil(6.95);
    EXPECT_FALSE(world.ads.IsInterstitialLoaded());
    world.RunUntil(7.05);
    EXPECT_TRUE(world.ads.IsInterstitialLoaded());
    EXPECT_FALSE(world.ads.IsInterstitialRequesting());
    world.ads.RequestInterstitial();  // loaded: ignored
    world.RunFor(20);
    EXPECT_EQ(world.sim->LoadAttempts(AdFormat::Interstitial), 2);
}

TEST(AdsManagerTest, FailedRewardedVideoIsTriedTwiceInAll) {
    AdsSettings settings = AdsWorld::Defaults();
    settings.fillRate = 0;
    AdsWorld world("desktop", settings);
    int loadedEvents = 0;
    world.ads.AddOnAdLoaded([&] { ++loadedEvents; });
    world.ads.RequestRewardBasedVideo();
    // The first load fails at 1.0 s. LoadAttempts counts loads when they start, so the retry shows
    // at 1.05 s although it has not finished.
    world.RunFor(1.05);
    EXPECT_EQ(world.sim->LoadAttempts(AdFormat::RewardAd), 2);  // the retry starts at once
    world.RunFor(30);
    EXPECT_EQ(world.sim->LoadAttempts(AdFormat::RewardAd), 2);
    // Both failures are logged, also the last one, which starts no further load.
    EXPECT_EQ(world.CountErrors("HandleRewardBasedVideoFailedToLoad====>"), 2);
    EXPECT_FALSE(world.ads.IsRewardVideoLoaded());
    EXPECT_EQ(loadedEvents, 0);
}

TEST(AdsManagerTest, RewardedVideoWatchedToTheEndRunsSuccessOnceAtClose) {
    AdsWorld world;
    world.LoadRewarded();
    int success = 0, failure = 0;
    world.ads.ShowRewardVideo([&] { ++success; }, [&] { ++failure; });
    // ShowRewardVideo only asks for the ad; the overlay appears when a frame runs.
    world.app.Frame(STEP);
    ASSERT_TRUE(world.Overlay().IsShowing());
    EXPECT_TRUE(world.Overlay().Panel()->ActiveInHierarchy());
    // Showing uses the video up, so the manager reports none loaded while it plays.
    EXPECT_FALSE(world.ads.IsRewardVideoLoaded());
    EXPECT_EQ(world.Overlay().CountdownText()->text, "5");

    // Stops about 0.1 s short of the 5 s needed for the reward; the next 0.2 s crosses that point.
    world.RunFor(4.9);
    EXPECT_EQ(world.CountErrors("OnUserEarnedRweard"), 0);
    world.RunFor(0.2);
    EXPECT_EQ(world.CountErrors("OnUserEarnedRweard"), 1);
    EXPECT_EQ(world.Overlay().CountdownText()->text, "Reward earned");
    EXPECT_EQ(success + failure, 0);  // the outcome is told at close

    world.PressClose();
    EXPECT_FALSE(world.Overlay().IsShowing());
    EXPECT_EQ(success, 1);
    EXPECT_EQ(failure, 0);
    // The next video loads by itself; its load tells nobody of the old pair.
    world.RunFor(1.2);
    EXPECT_TRUE(world.ads.IsRewardVideoLoaded());
    // The reload must not call the finished pair again, so both counts stay as they were at close.
    EXPECT_EQ(success, 1);
    EXPECT_EQ(failure, 0);
}

TEST(AdsManagerTest, RewardedVideoClosesItselfAfterTheRewardAndTellsSuccess) {
    AdsWorld world;
    world.LoadRewarded();
    int success = 0, failure = 0;
    world.ads.ShowRewardVideo([&] { ++success; }, [&] { ++failure; });
    // The reward comes at 5 s, so about 0.1 s of the closing delay has passed here.
    world.RunFor(5.1);
    ASSERT_EQ(world.Overlay().CountdownText()->text, "Reward earned");
    // Its close button stays on screen the whole time, in the window's corner.
    const engine::Vec2 close =
        world.Overlay().CloseButton()->GetComponent<engine::Button>()->ScreenCenter();
    EXPECT_GT(close.x, world.app.ScreenWidth() / 2.0f);
    EXPECT_LT(close.x, world.app.ScreenWidth());
    EXPECT_GT(close.y, world.app.ScreenHeight() / 2.0f);
    EXPECT_LT(close.y, world.app.ScreenHeight());
    // Ends about 0.1 s before the overlay closes by itself. The next 0.2 s takes it about 0.1 s
    // past that moment, without a press on the button.
    world.RunFor(AdOverlay::REWARDED_CLOSE_DELAY - 0.2);
    EXPECT_TRUE(world.Overlay().IsShowing()) << "the player reads that the reward is earned";
    EXPECT_EQ(success, 0);
    world.RunFor(0.2);
    EXPECT_FALSE(world.Overlay().IsShowing());
    EXPECT_EQ(success, 1);
    EXPECT_EQ(failure, 0);
    // Long enough for the following video to load too, which must not repeat the callback.
    world.RunFor(5);
    EXPECT_EQ(success, 1) << "told once";
}

TEST(AdsManagerTest, RewardedVideoClosedEarlyRunsFailureOnceAndNeverSuccess) {
    AdsWorld world;
    world.LoadRewarded();
    int success = 0, failure = 0;
    world.ads.ShowRewardVideo([&] { ++success; }, [&] { ++failure; });
    // 0.2 s short of the 5 s, so closing now forfeits the reward.
    world.RunFor(4.8);
    ASSERT_TRUE(world.Overlay().IsShowing());
    world.PressClose();
    EXPECT_EQ(failure, 1);
    // Covers the rest of the countdown, in case a late reward still arrived, and lets the next
    // video load for the show below.
    world.RunFor(10);
    EXPECT_EQ(success, 0);
    EXPECT_EQ(failure, 1);
    EXPECT_EQ(world.CountErrors("OnUserEarnedRweard"), 0);

    // A caller without a failure handler hears nothing.
    world.ads.ShowRewardVideo([&] { ++success; }, nullptr);
    // This video was loaded during the 10 s above. One second in, the press is again an early
    // close, this time with a null failure handler.
    world.RunFor(1);
    world.PressClose();
    EXPECT_EQ(success, 0);
    EXPECT_EQ(failure, 1);
}

TEST(AdsManagerTest, SecondShowRewardVideoReplacesThePendingPair) {
    AdsWorld world;
    world.LoadRewarded();
    int first = 0, second = 0;
    world.ads.ShowRewardVideo([&] { ++first; }, [&] { ++first; });
    world.app.Frame(STEP);
    // The overlay is already up and the loaded video is used up, so this call just swaps the
    // callbacks. Adding 10 on failure tells the outcomes apart: a total of 1 means one success and
    // no failure.
    world.ads.ShowRewardVideo([&] { ++second; }, [&] { second += 10; });
    world.RunFor(5.1);
    world.PressClose();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(AdsManagerTest, ShowWithoutALoadedVideoRunsNeitherCallback) {
    AdsWorld world;
    int calls = 0;
    world.ads.ShowRewardVideo([&] { ++calls; }, [&] { ++calls; });
    // Nothing was requested, and the long wait shows that the refused show is not kept for later.
    world.RunFor(10);
    EXPECT_FALSE(world.Overlay().IsShowing());
    EXPECT_EQ(calls, 0);
}

TEST(AdsManagerTest, InterstitialShowsClosesOnceAndPreloadsTheNext) {
    AdsWorld world;
    world.ads.RequestInterstitial();
    // 3 s before the load starts, 1 s of latency and a small margin.
    world.RunFor(4.1);
    ASSERT_TRUE(world.ads.IsInterstitialLoaded());
    int closed = 0;
    world.ads.ShowInterstitial([&] { ++closed; });
    EXPECT_FALSE(world.Overlay().IsShowing());  // shown at the end of the frame
    world.app.Frame(STEP);
    ASSERT_TRUE(world.Overlay().IsShowing());
    // An interstitial has no reward to count down to, so its text stays empty.
    EXPECT_TRUE(world.Overlay().CountdownText()->text.empty());
    world.RunFor(30);
    EXPECT_EQ(closed, 0);  // an interstitial stays until closed
    world.PressClose();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(world.Overlay().Panel()->ActiveInHierarchy());
    // Closing starts the next request itself, with the same 3 s wait and 1 s load as before.
    EXPECT_TRUE(world.ads.IsInterstitialRequesting());
    world.RunFor(4.1);
    EXPECT_TRUE(world.ads.IsInterstitialLoaded());
    EXPECT_EQ(closed, 1);
}

TEST(AdsManagerTest, ExcludedDeviceModelNeverLoads) {
    AdsSettings settings = AdsWorld::Defaults();
    // The settings hold lower case while the device below reports upper case, so matching ignores
    // case. The other three models are excluded without being listed here.
    settings.excludedModels = {"my-test-phone"};
    for (const char* model : {"CPH1909", "curie", "Hwdra-mg", "MY-TEST-PHONE"}) {
        SCOPED_TRACE(model);
        AdsWorld world(model, settings);
        EXPECT_TRUE(world.ads.IsDisenable());
        EXPECT_EQ(world.CountErrors("Ads.Init._isDisenable >true"), 1);
        // Exclusion also sets the flag for removed ads in the player's data, where other code can
        // read it.
        EXPECT_TRUE(world.app.Extension<Tessaroo::UserData>().HasRemoveAD());
        world.ads.RequestBanner();
        world.ads.RequestInterstitial();
        world.ads.RequestRewardBasedVideo();
        int calls = 0;
        world.ads.ShowRewardVideo([&] { ++calls; }, [&] { ++calls; });
        world.RunFor(10);
        for (AdFormat format : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::RewardAd})
            EXPECT_EQ(world.sim->LoadAttempts(format), 0);
        EXPECT_FALSE(world.ads.IsRewardVideoLoaded());
        EXPECT_FALSE(world.ads.IsInterstitialLoaded());
        EXPECT_EQ(calls, 0);
    }
    // A model has to match as a whole: "CPH19090" has one digit too many and "CURIE " a trailing
    // space, so neither is excluded.
    for (const char* model : {"desktop", "CPH19090", "CURIE "}) {
        SCOPED_TRACE(model);
        AdsWorld world(model, settings);
        EXPECT_FALSE(world.ads.IsDisenable());
        EXPECT_EQ(world.CountErrors("Ads.Init._isDisenable >false"), 1);
        EXPECT_FALSE(world.app.Extension<Tessaroo::UserData>().HasRemoveAD());
    }
}

// Where the scene's and the overlay's pictures fall in this frame's drawing order.
struct DrawOrder {
    // -1 means that no such item was seen.
    int lastScene = -1, firstOverlay = -1, overlayItems = 0;
};
// A higher index is drawn later and so lies on top. With scene items at 0 and 1 and overlay items
// at 2 and 3, the result is lastScene 1, firstOverlay 2 and overlayItems 2.
DrawOrder OrderOf(App& app, const engine::Node* overlay) {
    DrawOrder order;
    const auto& items = app.LastDrawList().items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (overlay->IsAncestorOf(items[i].node)) {
            // Set once, at the first overlay item, while lastScene is overwritten as the loop goes
            // on; together they give the tightest pair to compare.
            if (order.firstOverlay < 0) order.firstOverlay = i;
            ++order.overlayItems;
        } else {
            order.lastScene = i;
        }
    }
    return order;
}

TEST(AdsManagerTest, OverlayIsDrawnOnTopAndBlocksInputToTheSceneWhileShown) {
    AdsWorld world;
    testing_support::AddPixelCamera(world.app, "SceneCamera");
    engine::Node* below =
        testing_support::AddRect(world.app.SceneRoot(), "Below", {360, 640}, {720, 1280});
    // Makes the rectangle a target for hit tests, so that the overlay has something real to block.
    below->raycastTarget = true;
    int sceneClicks = 0;
    below->AddComponent<engine::Image>();
    below->AddComponent<engine::Button>()->AddListener([&] { ++sceneClicks; });
    // LastDrawList describes a finished frame, so one has to run before the order is read.
    world.app.Frame(STEP);
    const Vec2 centre{360, 640};
    ASSERT_EQ(world.app.Input().HitTest(centre), below);
    EXPECT_EQ(OrderOf(world.app, world.Overlay().GetNode()).overlayItems, 0);

    world.LoadRewarded();
    world.ads.ShowRewardVideo(nullptr, nullptr);
    world.app.Frame(STEP);
    ASSERT_TRUE(world.Overlay().IsShowing());
    const DrawOrder shown = OrderOf(world.app, world.Overlay().GetNode());
    EXPECT_GT(shown.overlayItems, 0);
    EXPECT_GT(shown.firstOverlay, shown.lastScene);
    // Without a scene item lastScene would be -1 and the comparison above would hold for no good
    // reason.
    EXPECT_GE(shown.lastScene, 0);
    // Tries two opposite corners as well as the middle, so an overlay that blocks just its own
    // panel would fail.
    for (Vec2 point : {centre, Vec2{5, 5}, Vec2{715, 1275}}) {
        engine::Node* hit = world.app.Input().HitTest(point);
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(world.Overlay().GetNode()->IsAncestorOf(hit)) << hit->Path();
    }
    world.ClickAt(centre);
    EXPECT_EQ(sceneClicks, 0);
    EXPECT_TRUE(world.Overlay().IsShowing());  // only the close button ends it

    world.PressClose();
    EXPECT_FALSE(world.Overlay().IsShowing());
    // Once closed, the overlay must stop catching input, not merely stop being drawn.
    EXPECT_EQ(world.app.Input().HitTest(centre), below);
    world.ClickAt(centre);
    EXPECT_EQ(sceneClicks, 1);
}

TEST(AdsManagerTest, PaidImpressionsReportDollarsDirectly) {
    AdsWorld world;
    // The amount is in millionths: 12500 / 1,000,000 gives the "0.0125" expected below. The number
    // is not converted, and the event names USD although EUR is passed in here.
    world.sim->SetImpressionValue({12500, "EUR", Tessaroo::AdPrecision::Precise});
    world.ads.RequestBanner();
    world.RunFor(1.1);
    EXPECT_TRUE(world.ads.HasRequestBanner());
    world.LoadRewarded();
    world.ads.ShowRewardVideo(nullptr, nullptr);
    world.app.Frame(STEP);

    // One event per impression, in order: the banner reports without a separate show call, the
    // rewarded video when it is shown.
    ASSERT_EQ(world.sink.events.size(), 2u);
    const char* formats[] = {"Banner", "RewardAd"};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(world.sink.events[i].name, "onPaidEvent");
        const Tessaroo::AnalyticsParams expected = {{"value", "0.0125"},
                                                    {"currency", "USD"},
                                                    {"precisionType", "Precise"},
                                                    {"AdFormat", formats[i]}};
        EXPECT_EQ(world.sink.events[i].params, expected);
    }
}

TEST(AdsManagerTest, RemoveADDropsBannerAndInterstitialButKeepsVideos) {
    AdsWorld world;
    world.ads.RequestBanner();
    world.ads.RequestInterstitial();
    world.RunFor(4.1);
    ASSERT_TRUE(world.ads.HasRequestBanner());
    ASSERT_TRUE(world.ads.IsInterstitialLoaded());

    // The purchase flag is set first, then RemoveAD drops the ads that are already loaded.
    world.app.Extension<Tessaroo::UserData>().SetHasRemoveAD(true);
    world.ads.RemoveAD();
    EXPECT_FALSE(world.ads.HasRequestBanner());
    EXPECT_FALSE(world.ads.IsInterstitialLoaded());
    world.ads.RequestBanner();
    world.ads.RequestInterstitial();
    world.RunFor(10);
    // The single attempt is the one from before the removal; the requests made after it start no
    // load.
    EXPECT_EQ(world.sim->LoadAttempts(AdFormat::Banner), 1);
    EXPECT_EQ(world.sim->LoadAttempts(AdFormat::Interstitial), 1);
    world.LoadRewarded();
}

TEST(AdsManagerTest, SettingsComeFromTheAdsSection) {
    // Reads the shipped file, so a change to its latency or fill rate has to be matched here and
    // in the plain start case below.
    const auto shipped = AdsSettings::FromJson(
        Tessaroo::TextFile::ReadJson(std::string(TESSAROO_RESOURCE_DIR) + "/settings.json"),
        "settings.json");
    EXPECT_DOUBLE_EQ(shipped.loadLatencySeconds, 1.0);
    EXPECT_DOUBLE_EQ(shipped.fillRate, 1.0);
    EXPECT_FALSE(shipped.rewardedUnit.empty());

    // One case per kind of mistake: a number out of range, text in place of a number, a wrong
    // element type in a list, and a section that is not an object.
    const struct {
        const char* json;
        const char* key;
    } bad[] = {{R"({"ads": {"fillRate": 1.5}})", "ads.fillRate"},
               {R"({"ads": {"loadLatencySeconds": "1"}})", "ads.loadLatencySeconds"},
               {R"({"ads": {"excludedModels": [1]}})", "ads.excludedModels"},
               {R"({"ads": []})", "\"ads\""}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.json);
        try {
            AdsSettings::FromJson(nlohmann::json::parse(c.json), "settings.json");
            // Reached when no exception was thrown. ADD_FAILURE records that and lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted";
        } catch (const Tessaroo::DataError& error) {
            // The message has to name both the file and the key, so that whoever edits the
            // settings can find the mistake.
            EXPECT_NE(std::string(error.what()).find("settings.json"), std::string::npos);
            EXPECT_NE(std::string(error.what()).find(c.key), std::string::npos) << error.what();
        }
    }
}

}  // namespace

namespace {

TEST(AdsManagerTest, PlainStartRunsTheSimulationFromTheShippedSettings) {
    engine::AppConfig config;
    config.resourceDir = TESSAROO_RESOURCE_DIR;
    App app(config);
    auto& ads = app.Extension<AdsManager>();
    // With no arguments Start reads the settings from the app's resource folder and sets up the
    // network itself.
    ads.Start();
    ASSERT_TRUE(ads.IsStarted());
    ads.RequestRewardBasedVideo();
    // 54 frames are 0.9 s and 12 more make 1.1 s, on either side of the shipped latency of 1 s.
    for (int i = 0; i < 54; ++i) app.Frame(STEP);
    EXPECT_FALSE(ads.IsRewardVideoLoaded());
    for (int i = 0; i < 12; ++i) app.Frame(STEP);
    EXPECT_TRUE(ads.IsRewardVideoLoaded());
}

TEST(AdsManagerTest, PlainStartWithoutSettingsNamesTheMissingFile) {
    engine::AppConfig config;
    config.resourceDir = std::string(TESSAROO_TEST_DATA_DIR) + "/no-such-folder";
    App app(config);
    try {
        app.Extension<AdsManager>().Start();
        ADD_FAILURE() << "started without settings";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("settings"), std::string::npos) << error.what();
    }
    // A Start that throws must leave the manager marked as not started.
    EXPECT_FALSE(app.Extension<AdsManager>().IsStarted());
}

}  // namespace
