/*
 * Brings the app up before its next scene: Awake readies the configuration, Start creates the
 * services and starts a task, and RunStep works through the numbered steps until the last one asks
 * for the scene. The steps share state through the app's extensions, so their order matters:
 * player data is initialised first, and later steps work on it. Hooks in StartupLinks are
 * optional, and an unset one leaves its step with nothing to do.
 */
#include "game/shell/LoadingScene.h"

#include <cstdio>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/FieldSet.h"
#include "engine/scene/SceneManager.h"
#include "game/board/BlockTypeConfig.h"
#include "game/board/WoodConfig.h"
#include "game/board/WoodShaderConfig.h"
#include "game/dealing/DifficultyConfig.h"
#include "game/playerdata/DailyReset.h"
#include "game/playerdata/UserData.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsServices.h"
#include "game/shell/AudioManager.h"
#include "game/shell/LoadingBar.h"
#include "game/shell/StartupFlags.h"
#include "game/shell/StartupLinks.h"
#include "game/tutorial/GuideConfig.h"
#include "game/util/WoodUitl.h"

namespace Tessaroo {

int LoadingScene::TargetFrameRate(int memoryMegabytes) {
    return memoryMegabytes > LOW_MEMORY_MEGABYTES ? 60 : 30;
}

void LoadingScene::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("loadingBarfsfg", loadingBarfsfg);
}

void LoadingScene::Awake() {
    engine::App& app = GetApp();
    _targetFrameRate = TargetFrameRate(app.Device().memoryMegabytes);
    WoodShaderConfig::Instance(app);
    DifficultyConfig::Instance(app).ParseData();
}

void LoadingScene::Start() {
    engine::App& app = GetApp();
    // The service objects live for the whole process, so later scenes find them.
    app.Extension<AudioManager>();
    app.Extension<AdsManager>().Start();
    // Without a data folder (tests that keep nothing) there is nowhere to write events.
    if (!app.DataFolder().empty()) {
        // Created only under this condition, which is why StartAttribution and InitRemoteConfig
        // test what Find returns before they use it.
        AnalyticsServices& analytics = AnalyticsServices::Create(app, app.DataFolder());
        app.Extension<AdsManager>().SetAnalyticsSink(&analytics.Sink());
    }
    StartTask([this](float) {
        // The counter goes up before the step's body runs: the first call runs step 0 with
        // _stepsDone at 1, the twelfth runs step 11 with it at 12, and the false result then ends
        // the task.
        RunStep(_stepsDone++);
        return _stepsDone < STEP_COUNT;
    });
}

void LoadingScene::RunStep(int step) {
    engine::App& app = GetApp();
    const StartupLinks& links = app.Extension<StartupLinks>();
    switch (step) {
        case 0:
            InitUserData();
            break;
        case 1:
            // Works on the player's data, so it has to follow InitUserData in step 0.
            DailyReset(app.Extension<UserData>(), app.GetClock()).CheckNewDay();
            break;
        case 2:
            BlockTypeConfig::Instance(app).ParseType();
            break;
        case 3:
            GuideConfig::Instance(app).ParseData();
            break;
        case 4:
            // After the player's data: a purchase held by the store may be granted at once.
            if (links.initPurchases) links.initPurchases(app);
            break;
        case 5:
            if (links.initTasks) links.initTasks(app);
            break;
        case 6:
            if (links.parseAchievements) links.parseAchievements(app);
            break;
        case 7:
            SetVersionFlags();
            break;
        case 8:
            StartAttribution();
            break;
        case 9:
            InitGameService();
            break;
        case 10:
            InitRemoteConfig();
            break;
        default:
            // With STEP_COUNT at 12 only step 11 lands here. A new step needs its own case and a
            // higher STEP_COUNT; without the case it would start the scene load, and without the
            // count the last step would never run.
            LoadNextScene();
            break;
    }
}

void LoadingScene::InitUserData() {
    engine::App& app = GetApp();
    UserData& data = app.Extension<UserData>();
    data.Init();
    // The audio manager has existed since Start, but gets the player's data only now that Init has
    // run.
    app.Extension<AudioManager>().SetUserData(&data);
}

void LoadingScene::SetVersionFlags() {
    engine::App& app = GetApp();
    // Needs the player's data from step 0, since the flags are applied to it and to WoodConfig
    // together.
    StartupFlags::Apply(app.Store(), app.Extension<UserData>(), app.Extension<WoodConfig>(),
                        app.Device().appVersion);
}

void LoadingScene::StartAttribution() {
    engine::App& app = GetApp();
    if (AnalyticsServices* services = AnalyticsServices::Find(app)) {
        services->StartAttribution();
        WoodUitl::LogError(app, "Install attribution started");
    }
    // Outside the test above, so an interstitial is requested even when there are no analytics
    // services.
    app.Extension<AdsManager>().RequestInterstitial();
}

void LoadingScene::InitGameService() {
    engine::App& app = GetApp();
    const StartupLinks& links = app.Extension<StartupLinks>();
    // Returns before the log line, so the log mentions the game service only when a hook is set.
    if (!links.initGameService) return;
    WoodUitl::LogError(app, "GPGameService.InitGameService...");
    links.initGameService(app);
}

void LoadingScene::InitRemoteConfig() {
    engine::App& app = GetApp();
    AnalyticsServices* services = AnalyticsServices::Find(app);
    if (!services) return;
    WoodUitl::LogError(app, "RemoteConfigCtr.init...");
    services->InitRemoteConfig();
}

void LoadingScene::LoadNextScene() {
    if (loadingBarfsfg) {
        // The bar holds the scene back until it has been shown long enough; the return keeps the
        // direct load below from starting a second one.
        loadingBarfsfg->StartLoad(NEXT_SCENE);
        return;
    }
    GetApp().Extension<engine::Log>().Printf(
        "LoadingScene on %s: no loading bar wired, loading %s at once\n", GetNode()->Path().c_str(),
        NEXT_SCENE);
    GetApp().Scenes().LoadScene(NEXT_SCENE);
}

}  // namespace Tessaroo
