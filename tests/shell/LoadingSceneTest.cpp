/*
 * Runs the Loading scene one hand-driven frame at a time and checks that startup work is spread
 * out, one step per frame, before the bar begins to load the game. The fixture owns an app with a
 * temporary data folder; Launch brings the scene in, and further Frame calls move both the steps
 * and the clock. Hooks placed in StartupLinks record how far the scene had got when they were
 * called. The last two tests need no scene: they feed memory sizes to the frame rate rule, and
 * stored values to StartupFlags::Apply.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/resources/EngineComponents.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "game/board/BlockTypeConfig.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/LocalConfig.h"
#include "game/playerdata/UserData.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsServices.h"
#include "game/shell/GameComponents.h"
#include "game/shell/LoadingBar.h"
#include "game/shell/LoadingScene.h"
#include "game/shell/StartupFlags.h"
#include "game/shell/StartupLinks.h"
#include "game/tutorial/GuideConfig.h"
#include "tests/support/TempFolder.h"

namespace {

using Tessaroo::LoadingBar;
using Tessaroo::LoadingScene;
using Tessaroo::LocalConfig;
using Tessaroo::StartupFlags;
using Tessaroo::UserData;
using Tessaroo::WoodConfig;

constexpr double STEP = 1.0 / 60;

using testsupport::TempFolder;

// The shipped loading scene on the virtual clock, with a data folder of its own.
struct LoadingSceneTest : ::testing::Test {
    // Must stay above app: members are built in this order and Config needs the folder's path.
    // Destruction runs the other way, so the app goes before its folder.
    TempFolder folder;
    engine::App app{Config(folder.Path())};

    // Static because it runs inside app's initializer, while the fixture itself is still being
    // built.
    static engine::AppConfig Config(const std::filesystem::path& data) {
        engine::AppConfig config;
        config.resourceDir = TESSAROO_RESOURCE_DIR;
        config.dataFolder = data;
        // This version ends up in the reward key that the first test looks for.
        config.device.appVersion = "2.3.0";
        return config;
    }

    // Components are registered before the scene is requested. On return the scene is active with
    // no step done, so the next Frame call runs step one.
    void Launch() {
        engine::RegisterEngineComponents(app.Registry());
        Tessaroo::RegisterGameComponents(app.Registry());
        app.Scenes().LoadScene("Loading");
        app.Frame(STEP);  // the scene comes in at the end of this frame
    }
    // Looks the node up on each call and gives null when it is absent, as after the switch to the
    // game.
    LoadingScene* Scene() {
        engine::Node* node = app.FindNode("LoadingScene");
        return node ? node->GetComponent<LoadingScene>() : nullptr;
    }
    double Now() { return app.GetClock().Time(); }
};

TEST_F(LoadingSceneTest, OneStepAFrameInOrderThenTheBarLoadsTheGame) {
    // Written to the store before launch, so reading 777 back later shows that the player data
    // came from there and is not a default.
    app.Store().SetInt(LocalConfig::GOLD, 777);
    std::vector<std::pair<std::string, int>> calls;
    auto& links = app.Extension<Tessaroo::StartupLinks>();
    // Set before Launch so the steps find them. Each hook notes its name and the step count at
    // that moment.
    links.initTasks = [&](engine::App&) { calls.emplace_back("tasks", Scene()->StepsDone()); };
    links.parseAchievements = [&](engine::App&) {
        calls.emplace_back("achievements", Scene()->StepsDone());
    };
    links.initGameService = [&](engine::App&) {
        calls.emplace_back("services", Scene()->StepsDone());
    };
    Launch();
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Scene()->StepsDone(), 0);

    app.Frame(STEP);
    EXPECT_EQ(Scene()->StepsDone(), 1);
    EXPECT_EQ(app.Extension<UserData>().Gold(), 777) << "player data loads in the first step";
    EXPECT_TRUE(app.Extension<Tessaroo::AdsManager>().IsStarted());
    for (int step = 2; step <= LoadingScene::STEP_COUNT; ++step) {
        app.Frame(STEP);
        ASSERT_EQ(Scene()->StepsDone(), step);
    }
    // Hooks see the step count before their own step ends.
    const std::vector<std::pair<std::string, int>> expected = {
        {"tasks", 6}, {"achievements", 7}, {"services", 10}};
    // A count of 6 places the tasks hook in the seventh step, achievements in the eighth and
    // services in the eleventh. Comparing the whole list also fixes the order and shows that no
    // hook ran twice.
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(Tessaroo::BlockTypeConfig::Instance(app).IsParsed());
    EXPECT_TRUE(Tessaroo::GuideConfig::Instance(app).IsParsed());
    EXPECT_FALSE(app.Extension<UserData>().LastDate().empty()) << "the daily reset ran";
    EXPECT_TRUE(app.Extension<Tessaroo::AdsManager>().IsInterstitialRequesting());
    auto* services = Tessaroo::AnalyticsServices::Find(app);
    ASSERT_NE(services, nullptr);
    EXPECT_TRUE(services->Attribution().IsStarted());
    EXPECT_TRUE(app.Store().HasKey("CAN_GET_VERSION_REWARD2.3.0"));
    EXPECT_TRUE(app.FindNode("Canvas/BarFrame/Fill")->GetComponent<LoadingBar>()->IsLoading());
}

TEST_F(LoadingSceneTest, LaunchLandsInGameAfterTheBarShowedHalfASecond) {
    Launch();
    LoadingBar* bar = app.FindNode("Canvas/BarFrame/Fill")->GetComponent<LoadingBar>();
    double loadStarted = -1;
    float lastFill = 0;
    // The limit of 5 virtual seconds ends the loop if the scene never changes; the assertion after
    // it then fails instead of the test hanging.
    while (app.Scenes().ActiveSceneName() == "Loading" && Now() < 5) {
        app.Frame(STEP);
        // Once the scene has changed, bar belongs to the scene that was left, so the loop stops
        // before using it again.
        if (app.Scenes().ActiveSceneName() != "Loading") break;
        if (loadStarted < 0 && bar->IsLoading()) loadStarted = Now();
        if (bar->IsLoading()) {
            // Progress below zero counts as an empty bar, and the small margin absorbs float
            // rounding.
            EXPECT_LE(bar->Fill(), std::max(bar->LoadProgress(), 0.0f) + 1e-6f)
                << "the bar never runs ahead of the load, at " << Now();
            EXPECT_GE(bar->Fill(), lastFill);
            lastFill = bar->Fill();
        }
    }
    ASSERT_EQ(app.Scenes().ActiveSceneName(), "Game");
    ASSERT_GE(loadStarted, 0);
    EXPECT_GT(Now() - loadStarted, LoadingBar::MIN_SHOW_SECONDS);
    // Four frames of slack, about 0.067 s, cover the wait for frame boundaries and the scene
    // change.
    EXPECT_LT(Now() - loadStarted, LoadingBar::MIN_SHOW_SECONDS + 4 * STEP);
}

// The limit is inclusive: 1024 still gets 30, and 1025 is the first value to get 60.
TEST(LoadingSceneRulesTest, FrameRateFollowsMemory) {
    EXPECT_EQ(LoadingScene::TargetFrameRate(512), 30);
    EXPECT_EQ(LoadingScene::TargetFrameRate(1024), 30);
    EXPECT_EQ(LoadingScene::TargetFrameRate(1025), 60);
    EXPECT_EQ(LoadingScene::TargetFrameRate(4096), 60);
}

// Two launches of the same version on one store.
TEST(StartupFlagsTest, VersionRewardAndNewPlayerFlags) {
    struct Case {
        const char* name;
        bool guideDone;
        int storedNewPlayer;  // StartupFlags::NEVER_STORED: none
        bool firstReward, firstNew;
        int storedAfter;
    };
    // The reward follows the tutorial being done. The new-player flag follows the stored value if
    // there is one, and 1 alone means new: 7 reads as not new and is stored back as 0. With
    // nothing stored, an unfinished tutorial means new.
    const Case cases[] = {
        {"new player", false, StartupFlags::NEVER_STORED, false, true, 1},
        {"tutorial done, never marked", true, StartupFlags::NEVER_STORED, true, false, 0},
        {"marked new, tutorial since done", true, 1, true, true, 1},
        {"marked old, tutorial pending", false, 0, false, false, 0},
        {"nonsense stored", true, 7, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::App app{engine::AppConfig{}};
        // A stored 0 means the tutorial is done; leaving the key out keeps it pending. It has to
        // be there before Init runs.
        if (c.guideDone) app.Store().SetInt(LocalConfig::NEED_GUIDE, 0);
        if (c.storedNewPlayer != StartupFlags::NEVER_STORED)
            app.Store().SetInt(LocalConfig::IS_NEW_PLAYER, c.storedNewPlayer);
        UserData& data = app.Extension<UserData>();
        data.Init();
        ASSERT_EQ(data.NeedShowGuide(), !c.guideDone);

        WoodConfig first;
        StartupFlags::Apply(app.Store(), data, first, "1.4");
        EXPECT_EQ(first.Can_Get_Version_Reward, c.firstReward);
        EXPECT_EQ(first.isVersionNewPlayer, c.firstNew);
        // The version is marked even when the reward was refused, as for the new player. The
        // default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(app.Store().GetInt("CAN_GET_VERSION_REWARD1.4", -1), 0);
        EXPECT_EQ(app.Store().GetInt(LocalConfig::IS_NEW_PLAYER, -1), c.storedAfter);

        // A fresh config, so what Apply sets here can come only from the store and the player
        // data.
        WoodConfig second;
        StartupFlags::Apply(app.Store(), data, second, "1.4");
        EXPECT_FALSE(second.Can_Get_Version_Reward) << "once per version";
        EXPECT_EQ(second.isVersionNewPlayer, c.firstNew) << "decided for good";

        // Another version has a key of its own, so the reward is offered again, but still not to a
        // player whose tutorial is pending.
        WoodConfig update;
        StartupFlags::Apply(app.Store(), data, update, "1.5");
        EXPECT_EQ(update.Can_Get_Version_Reward, c.guideDone);
    }
}

}  // namespace
