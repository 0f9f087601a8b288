/*
 * Tests the home screen by running the app frame by frame on a virtual clock. HomeSceneTest loads
 * the shipped Home scene: SetUp fills the saved values, StartAds comes before EnterHome where a
 * test needs ads, and taps and RunFor then drive the screen. HomeBackKeyTest leaves that scene out
 * and puts the controller beside a view manager. The last tests check that the outer buttons fit
 * on two screen sizes and how the remaining cool-down is written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/EngineComponents.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/LocalConfig.h"
#include "game/playerdata/UserData.h"
#include "game/rewards/CoinAnimation.h"
#include "game/rewards/TipView.h"
#include "game/round/GameSceneManager.h"
#include "game/services/AdOverlay.h"
#include "game/services/AdsManager.h"
#include "game/services/AdsSettings.h"
#include "game/services/SimulatedAdNetwork.h"
#include "game/shell/BaseView.h"
#include "game/shell/GameComponents.h"
#include "game/shell/HomeLinks.h"
#include "game/shell/HomeScene.h"
#include "game/shell/ShellComponents.h"
#include "game/shell/UIADBtn.h"
#include "game/shell/UIManager.h"
#include "game/util/SoundSink.h"
#include "tests/support/TestTaps.h"

namespace {

using Tessaroo::AudioIndex;
using Tessaroo::HomeScene;
using Tessaroo::UIADBtn;

constexpr double STEP = 1.0 / 60;
const std::string TOP = "Canvas/centerNode/Top/";
const std::string VIDEO = TOP + "btnLookAD";

// The shipped home screen on the virtual clock and a pinned calendar, with the
// ads on the simulated network: a load takes a second, a video five.
struct HomeSceneTest : ::testing::Test {
    engine::App app{Config()};
    // Not owned: the network is handed to the AdsManager. Null until StartAds has run, so a test
    // must call that before using sim.
    Tessaroo::SimulatedAdNetwork* sim = nullptr;

    // Static because it builds the app member, and because one test makes extra apps from it.
    static engine::AppConfig Config() {
        engine::AppConfig config;
        config.resourceDir = TESSAROO_RESOURCE_DIR;
        return config;
    }

    // The values go into the store before Init, so that the user data starts from them. The pinned
    // date makes the time stamps in the tests predictable.
    void SetUp() override {
        app.GetClock().SetNow({2026, 12, 23, 9, 0, 0});
        app.Store().SetInt(Tessaroo::LocalConfig::GOLD, 1234);
        app.Store().SetInt(Tessaroo::LocalConfig::CLASSIC_BEST_SCORE, 987);
        app.Extension<Tessaroo::UserData>().Init();
    }

    void StartAds(double fillRate = 1.0) {
        Tessaroo::AdsSettings settings;
        settings.fillRate = fillRate;
        settings.loadLatencySeconds = 1.0;
        settings.rewardedVideoSeconds = 5.0;
        auto network = std::make_unique<Tessaroo::SimulatedAdNetwork>(app, settings);
        // Taken before the move, which leaves network empty.
        sim = network.get();
        app.Extension<Tessaroo::AdsManager>().Start(settings, std::move(network), {});
    }

    // Components are registered before LoadScene, since the scene's nodes are built from them. At
    // the end about 0.53 s have passed: two frames and the half second.
    void EnterHome() {
        engine::RegisterEngineComponents(app.Registry());
        Tessaroo::RegisterGameComponents(app.Registry());
        app.Scenes().LoadScene("Home");
        app.Frame(STEP);
        app.Frame(STEP);
        ASSERT_NE(Home(), nullptr);
        RunFor(0.5);  // the entry animation has settled
    }

    HomeScene* Home() { return HomeScene::Instance(app); }
    // A missing path is reported but still returned as null, so Greyed, which uses the node at
    // once, needs a path that exists.
    engine::Node* Node(const std::string& path) {
        engine::Node* node = app.FindNode(path);
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    std::string TextOf(const std::string& path) {
        engine::Node* node = Node(path);
        auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "(no text)";
    }
    bool Active(const std::string& path) {
        engine::Node* node = app.FindNode(path);
        return node && node->ActiveInHierarchy();
    }
    bool Greyed(const std::string& path) {
        auto* image = Node(path)->GetComponent<engine::Image>();
        return image && image->grey;
    }
    // A real tap on the topmost button calling the operation.
    void Tap(const std::string& operation) { testsupport::TapOperation(app, operation, STEP); }
    double Now() { return app.GetClock().Time(); }
    void RunFor(double seconds) {
        // Runs whole frames, so the wait is rounded up to the next step. The 1e-9 absorbs
        // rounding: sixty steps of 1/60 may add up to slightly less than 1.0, and without it a
        // 61st frame would run.
        const double end = Now() + seconds;
        while (Now() < end - 1e-9) app.Frame(STEP);
    }
    int Gold() { return app.Extension<Tessaroo::UserData>().Gold(); }
    // The text of the tip popup while it is up; empty when none is.
    std::string ShownTip() {
        Tessaroo::UIManager* manager = Tessaroo::UIManager::Instance(app);
        auto* tip =
            manager ? dynamic_cast<Tessaroo::TipView*>(manager->GetUI(Tessaroo::UIType::TipView))
                    : nullptr;
        if (!tip || !tip->GetNode()->ActiveInHierarchy() || !tip->txtContent) return "";
        return tip->txtContent->text;
    }
    Tessaroo::SoundSink& Sounds() { return app.Extension<Tessaroo::SoundSink>(); }
};

TEST_F(HomeSceneTest, ShowsCoinsAndBestAndDisablesWhatIsNotPluggedIn) {
    // Plugs in the shop before the scene loads. The three buttons checked first get no link in
    // this test, so they have to be disabled while the shop button works.
    app.Extension<Tessaroo::HomeLinks>().showShopView = [] {};
    EnterHome();
    EXPECT_EQ(TextOf(TOP + "goGold/txtGold"), "1234");
    EXPECT_EQ(TextOf("Canvas/centerNode/Middle/goBest/txtBestScore"), "BEST: 987");
    for (const char* name : {"btnChallenge", "btnCircle", "btnLeaderboard"}) {
        SCOPED_TRACE(name);
        auto* button =
            Node("Canvas/centerNode/Bottom/" + std::string(name))->GetComponent<engine::Button>();
        EXPECT_FALSE(button->interactable);
    }
    EXPECT_TRUE(
        Node("Canvas/centerNode/Bottom/btnShop")->GetComponent<engine::Button>()->interactable);
    EXPECT_TRUE(Node(TOP + "btnSettings")->GetComponent<engine::Button>()->interactable);
}

TEST_F(HomeSceneTest, PlayLeavesThenLoadsTheGameThroughTheFade) {
    // Set to another type first, so that Default at the end shows that Play chose it.
    app.Extension<Tessaroo::WoodConfig>().mGameType = Tessaroo::WoodConfig::GameType::Challenge;
    EnterHome();
    Tap("OnPlayClick");
    const double pressed = Now();  // the click lands in the frame of the release
    auto* ani = Node("Canvas/centerNode")->GetComponent<engine::Animator>();
    EXPECT_TRUE(ani->IsPlaying(HomeScene::STATE_OUT));
    EXPECT_FALSE(Home()->canClick);
    Tap("OnPlayClick");
    EXPECT_EQ(Sounds().Count(AudioIndex::ClickBtn), 1) << "a second tap is ignored";

    // -1 means not seen yet. The fade canvas marks the moment the load is requested, and its time
    // splits the wait in two: the delay before the request and the fade after it. The two-second
    // bound ends the loop if the scene does not change.
    double requested = -1;
    while (Now() - pressed < 2 && app.Scenes().ActiveSceneName() == "Home") {
        app.Frame(STEP);
        if (requested < 0 && Tessaroo::GameSceneManager::CanvasObject(app)) requested = Now();
    }
    ASSERT_EQ(app.Scenes().ActiveSceneName(), "Game");
    // Things happen on frame borders, so a time can be off by about a step; the extra hundredth
    // absorbs rounding.
    EXPECT_NEAR(requested - pressed, HomeScene::GO_GAME_DELAY, STEP * 1.01);
    EXPECT_NEAR(Now() - requested, Tessaroo::GameSceneManager::FADE_OUT_SECONDS, STEP * 1.51);
    EXPECT_EQ(Tessaroo::GameSceneManager::CurrentSceneName(app), "Game");
    EXPECT_EQ(app.Extension<Tessaroo::WoodConfig>().mGameType,
              Tessaroo::WoodConfig::GameType::Default);
}

TEST_F(HomeSceneTest, CoinVideoPaysFiftyThenCoolsDownForTwoMinutes) {
    StartAds();
    EnterHome();
    EXPECT_TRUE(Greyed(VIDEO)) << "no video loaded yet";
    RunFor(1.0);
    ASSERT_TRUE(app.Extension<Tessaroo::AdsManager>().IsRewardVideoLoaded());
    EXPECT_FALSE(Greyed(VIDEO));
    EXPECT_TRUE(Active(VIDEO + "/goLookADNoCD"));

    Tap(UIADBtn::CLICK_OPERATION);
    app.Frame(STEP);
    ASSERT_TRUE(sim->Overlay().IsShowing());
    RunFor(5.1);  // watched to the end
    sim->Overlay().Close();
    app.Frame(STEP);
    const double paid = Now();
    EXPECT_TRUE(Active(VIDEO + "/goLookADCD"));
    EXPECT_FALSE(Active(VIDEO + "/goLookADNoCD"));
    EXPECT_EQ(TextOf(VIDEO + "/goLookADCD/txtLookADTime"), "02:00");
    // Whole seconds only: 0.53 s of entry, 1 s for the load, 5.1 s of video and a few frames make
    // more than 6 and less than 7.
    EXPECT_EQ(app.Extension<Tessaroo::UserData>().LastLookADHome(), "12/23/2026 9:00:06");

    // Coins fly to the counter and land with the first pulse, 1.2 s after the reward.
    auto* flight = Tessaroo::CoinAnimation::Instance(app);
    ASSERT_NE(flight, nullptr);
    EXPECT_TRUE(flight->IsPlaying());
    // Two steps before the first pulse nothing has been paid. Three steps on, just past it, the
    // coins are there: 1234 + 50 = 1284. The label catches up later, during the pulses.
    RunFor(HomeScene::GOLD_PULSE_START - 2 * STEP);
    EXPECT_EQ(Gold(), 1234);
    RunFor(3 * STEP);
    EXPECT_EQ(Gold(), 1284);
    RunFor(0.8);
    EXPECT_EQ(TextOf(TOP + "goGold/txtGold"), "1284");
    EXPECT_EQ(Sounds().Count(AudioIndex::GetGold), HomeScene::GOLD_PULSES);

    // During the cool-down a press pays nothing and shows the tip.
    Tap(UIADBtn::CLICK_OPERATION);
    app.Frame(STEP);
    EXPECT_EQ(ShownTip(), UIADBtn::TIP_TEXT);
    EXPECT_FALSE(sim->Overlay().IsShowing());

    // Counted from paid, because the checks in between used up frames of their own. At 119 s of
    // 120 one second is left; the half step keeps rounding from ending the wait a frame early.
    RunFor(paid + 119 - Now() + STEP / 2);
    EXPECT_EQ(TextOf(VIDEO + "/goLookADCD/txtLookADTime"), "00:01");
    RunFor(1.0);
    EXPECT_TRUE(Active(VIDEO + "/goLookADNoCD"));
    EXPECT_FALSE(Greyed(VIDEO)) << "the next video has loaded meanwhile";
    EXPECT_EQ(Gold(), 1284);
}

// The cool-down is 120 s. 8:58:01 lies 119 s back, which leaves 1 s, shown as 00:01; 8:58:00 lies
// exactly 120 s back and is over; 8:59:30 leaves 90 s, shown as 01:30. Text that is not a time
// counts as no earlier video.
TEST_F(HomeSceneTest, StoredLastVideoTimeSetsTheFaceAtEntry) {
    struct Case {
        const char* stored;
        bool coolingDown;
        const char* remaining;
    };
    // The calendar is pinned at 12/23/2026 9:00:00.
    const Case cases[] = {
        {"12/23/2026 8:58:01", true, "00:01"},
        {"12/23/2026 8:58:00", false, ""},
        {"12/23/2026 8:59:30", true, "01:30"},
        {"not a time", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A new app for each case, since the fixture's user data was already set up in SetUp and
        // the stored time has to be there before Init.
        engine::App local{Config()};
        local.GetClock().SetNow({2026, 12, 23, 9, 0, 0});
        local.Store().SetString(Tessaroo::LocalConfig::LAST_LOOK_AD_HOME, c.stored);
        local.Extension<Tessaroo::UserData>().Init();
        engine::RegisterEngineComponents(local.Registry());
        Tessaroo::RegisterGameComponents(local.Registry());
        local.Scenes().LoadScene("Home");
        local.Frame(STEP);
        local.Frame(STEP);
        EXPECT_EQ(local.FindNode(VIDEO + "/goLookADCD")->ActiveSelf(), c.coolingDown);
        EXPECT_EQ(local.FindNode(VIDEO + "/goLookADNoCD")->ActiveSelf(), !c.coolingDown);
        if (c.coolingDown) {
            auto* text =
                local.FindNode(VIDEO + "/goLookADCD/txtLookADTime")->GetComponent<engine::Text>();
            EXPECT_EQ(text->text, c.remaining);
        }
    }
}

TEST_F(HomeSceneTest, AFailedVideoShowsTheTipAndPaysNothing) {
    StartAds(0.0);  // the load and its one retry both find no ad
    EnterHome();
    RunFor(3);
    ASSERT_FALSE(app.Extension<Tessaroo::AdsManager>().IsRewardVideoLoaded());
    EXPECT_TRUE(Greyed(VIDEO));
    // Grey is only a look here: the button still takes the tap and answers with the tip.
    Tap(UIADBtn::CLICK_OPERATION);
    app.Frame(STEP);
    EXPECT_EQ(ShownTip(), "please try again later.");
    EXPECT_FALSE(sim->Overlay().IsShowing());
    EXPECT_EQ(Gold(), 1234);
    EXPECT_TRUE(app.Extension<Tessaroo::UserData>().LastLookADHome().empty());
}

TEST_F(HomeSceneTest, AVideoClosedEarlyPaysNothingAndStartsNoCoolDown) {
    StartAds();
    EnterHome();
    RunFor(1.0);
    Tap(UIADBtn::CLICK_OPERATION);
    app.Frame(STEP);
    // Closed after 2 of the 5 seconds. The wait after that is longer than the 1.2 s the coins take
    // to land, so a payment started by the close would show.
    RunFor(2);
    sim->Overlay().Close();
    RunFor(2);
    EXPECT_EQ(Gold(), 1234);
    EXPECT_TRUE(Active(VIDEO + "/goLookADNoCD"));
}

TEST_F(HomeSceneTest, BackKeyOpensTheShippedQuitPopup) {
    EnterHome();
    app.Input().BackKey();
    for (int i = 0; i < 3; ++i) app.Frame(STEP);
    Tessaroo::BaseView* quit =
        Tessaroo::UIManager::Instance(app)->GetUI(Tessaroo::UIType::QuitView);
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(quit->GetNode()->ActiveInHierarchy());
    EXPECT_TRUE(quit->isCache);
}

// Stands in for any other popup of the test templates.
class OtherPopup : public Tessaroo::BaseView {};

// The home controller alone beside a view manager, on the test popups.
struct HomeBackKeyTest : ::testing::Test {
    engine::App app{Config(std::filesystem::path(TESSAROO_TEST_DATA_DIR) / "views")};
    Tessaroo::UIManager* manager = nullptr;

    static engine::AppConfig Config(const std::filesystem::path& resources) {
        engine::AppConfig config;
        config.resourceDir = resources;
        return config;
    }
    void SetUp() override {
        Tessaroo::RegisterShellComponents(app.Registry());
        app.Registry().RegisterOnce<OtherPopup>("TestPopup");
        engine::Node* ui = app.SceneRoot().AddChild("UI");
        ui->size = {720, 1280};
        manager = ui->AddComponent<Tessaroo::UIManager>();
        // The controller stands alone: the nodes of the shipped scene are absent, and the back key
        // has to work without them.
        app.SceneRoot().AddChild("Home")->AddComponent<HomeScene>();
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame(STEP);
    }
    void Back() {
        app.Input().BackKey();
        Frames(3);
    }
    // The last child lies on top. Needs at least one child, as with none the index would be -1.
    engine::Node* Top() { return manager->GetNode()->Child(manager->GetNode()->ChildCount() - 1); }
};

TEST_F(HomeBackKeyTest, BackOpensTheQuitPopupOnTopEveryTime) {
    Back();
    auto* quit = manager->GetUI(Tessaroo::UIType::QuitView);
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(quit->GetNode()->ActiveSelf());
    EXPECT_TRUE(quit->isCache);

    // Another popup on top; the back key brings the same quit popup over it.
    manager->ShowView<Tessaroo::BaseView>(Tessaroo::UIType::ThxView,
                                          [](Tessaroo::BaseView& view) { view.Open(); });
    Frames(3);
    // Makes sure the other popup really covers the quit popup; otherwise the check after Back
    // would hold without the key doing anything.
    ASSERT_NE(Top(), quit->GetNode());
    Back();
    EXPECT_EQ(Top(), quit->GetNode());
    EXPECT_EQ(manager->GetUI(Tessaroo::UIType::QuitView), quit);
}

TEST(HomeBackKeyMissingTest, WithoutAQuitPopupTheBackKeyDoesNothing) {
    engine::AppConfig config;
    // The back key finds no quit popup in this folder. The miss has to stay silent: no view is
    // listed and no problem is recorded.
    config.resourceDir = std::filesystem::path(TESSAROO_TEST_DATA_DIR) / "text";
    engine::App app(config);
    engine::Node* ui = app.SceneRoot().AddChild("UI");
    auto* manager = ui->AddComponent<Tessaroo::UIManager>();
    app.SceneRoot().AddChild("Home")->AddComponent<HomeScene>();
    app.Frame(STEP);
    app.Input().BackKey();
    for (int i = 0; i < 3; ++i) app.Frame(STEP);
    EXPECT_TRUE(manager->LoadViewList().empty());
    EXPECT_TRUE(manager->Problems().empty());
}

}  // namespace

namespace {

TEST(HomeScreenFitTest, TallPhonesKeepTheOuterButtonsOnScreen) {
    for (const auto& [width, height] : {std::pair{1080, 2340}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine::AppConfig config;
        config.resourceDir = TESSAROO_RESOURCE_DIR;
        config.screenWidth = width;
        config.screenHeight = height;
        engine::App app(config);
        engine::RegisterEngineComponents(app.Registry());
        Tessaroo::RegisterGameComponents(app.Registry());
        app.Scenes().LoadScene("Home");
        for (int i = 0; i < 40; ++i) app.Frame(STEP);
        // The height sets the scale. At 1080x2340 it is 2340 / 1280 = 1.83 pixels per unit, so the
        // screen is only about 591 units wide, against 720 units at 720x1280. That makes the tall
        // phone the hard case for buttons near the sides.
        const float pixelsPerUnit = static_cast<float>(height) / 1280;
        for (const char* name :
             {"Bottom/btnChallenge", "Bottom/btnLeaderboard", "Top/btnSettings", "Top/goGold"}) {
            engine::Node* node = app.FindNode(std::string("Canvas/centerNode/") + name);
            ASSERT_NE(node, nullptr) << name;
            // Two levels up from each of these nodes is centerNode, whose scale shrinks or grows
            // the group as a whole.
            const float scale = node->Parent()->Parent()->localScale.x;
            const float halfWidth = node->size.x / 2 * scale * pixelsPerUnit;
            const float centre =
                width / 2.0f + node->WorldPosition().x * pixelsPerUnit;  // camera at x 0
            EXPECT_GE(centre - halfWidth, 0) << name;
            EXPECT_LE(centre + halfWidth, width) << name;
        }
    }
}

}  // namespace

// The remaining cool-down keeps its whole hours once there are any.
TEST(UIADBtnTest, CoolDownTextKeepsWholeHours) {
    // Below an hour the text is minutes and seconds, two digits each. From 3600 on, hours come
    // first without padding and do not roll over into days: 90061 = 25 * 3600 + 60 + 1 gives
    // 25:01:01.
    const std::pair<long long, const char*> cases[] = {{1, "00:01"},      {119, "01:59"},
                                                       {3599, "59:59"},   {3600, "1:00:00"},
                                                       {3661, "1:01:01"}, {90061, "25:01:01"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(Tessaroo::UIADBtn::CoolDownText(seconds), text) << seconds;
    }
}
