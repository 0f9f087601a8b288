#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/input/InputRouter.h"
#include "engine/os/UrlOpener.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/EngineComponents.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/services/AdOverlay.h"
#include "game/services/AdsManager.h"
#include "game/services/AdsSettings.h"
#include "game/services/AnalyticsServices.h"
#include "game/services/SimulatedAdNetwork.h"
#include "game/shell/AudioManager.h"
#include "game/shell/ISettingsRound.h"
#include "game/shell/RoundLink.h"
#include "game/shell/SettingsComponents.h"
#include "game/shell/ShellComponents.h"
#include "game/shell/UIManager.h"
#include "tests/support/TempFolder.h"

namespace shelltest {

namespace fs = std::filesystem;

constexpr double STEP = 1.0 / 60;

// The round as the popups see it: it records what it was asked and when.
struct FakeRound : Tessaroo::ISettingsRound {
    struct Result {
        int curScore, bestScore;
        double time;
    };
    explicit FakeRound(engine::App& app) : app(app) {}

    void ReplayGame(bool openDoor, bool isUpdateBlockWood, bool replay) override {
        EXPECT_TRUE(openDoor && isUpdateBlockWood && replay) << "the settings replay is (1, 1, 1)";
        replayTimes.push_back(Now());
        calls.push_back("ReplayGame");
    }
    void CloseDoor() override {
        closeDoorTimes.push_back(Now());
        calls.push_back("CloseDoor");
    }
    void SaveGameInfo() override { calls.push_back("SaveGameInfo"); }
    void LoadHome() override { calls.push_back("LoadHome"); }
    int GetCurScore() const override { return score; }
    int StepThisRound() const override { return steps; }
    void ShowGameOverView(int curScore, int bestScore) override {
        results.push_back({curScore, bestScore, Now()});
        calls.push_back("ShowGameOverView");
    }
    double Now() const { return app.GetClock().Time(); }

    engine::App& app;
    int score = 0;
    int steps = 0;
    std::vector<std::string> calls;
    std::vector<double> replayTimes;
    std::vector<double> closeDoorTimes;
    std::vector<Result> results;
};

struct WorldOptions {
    std::string scene = "Game";
    // The settings' "storeIdentifier" value as JSON; nothing leaves the key out.
    std::optional<std::string> storeIdentifierJson = R"("com.tessaroo.woodblocks")";
    bool analytics = true;
    bool linkRound = true;
};

// A resource folder with the game's own popup templates, sprites and sounds,
// test settings and a one-camera scene of the given name holding the view
// manager; the app on it, the player's data, sounds and a round linked.
class ShellWorld {
public:
    explicit ShellWorld(WorldOptions options = {})
        : _resources(MakeResources(folder.Path(), options)),
          app(Config(_resources)),
          round(app),
          data(app.Extension<Tessaroo::UserData>()) {
        app.Store().Open(folder.Path() / "data" / "store.db");
        data.Init();
        app.Extension<Tessaroo::AudioManager>().SetUserData(&data);
        engine::RegisterEngineComponents(app.Registry());
        Tessaroo::RegisterShellComponents(app.Registry());
        Tessaroo::RegisterSettingsComponents(app.Registry());
        if (options.analytics) Tessaroo::AnalyticsServices::Create(app, folder.Path() / "data");
        if (options.linkRound) app.Extension<Tessaroo::RoundLink>().Set(&round);
        app.Extension<engine::UrlOpener>().SetHandler([this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        });
        app.Scenes().LoadScene(options.scene);
        Frames(2);
        manager = Tessaroo::UIManager::Instance(app);
        EXPECT_NE(manager, nullptr);
    }

    double Now() const { return const_cast<engine::App&>(app).GetClock().Time(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) app.Frame(STEP);
    }
    // Whole fixed steps until the virtual clock reaches `time`.
    void RunUntil(double time) {
        while (Now() + STEP / 2 < time) app.Frame(STEP);
    }
    void RunFor(double seconds) { RunUntil(Now() + seconds); }

    // Requests a view, runs frames until it is handed over and its open tween is done.
    template <class T>
    T* Open(Tessaroo::UIType type, std::function<void(T&)> entry, bool isCache) {
        T* opened = nullptr;
        manager->ShowView<T>(
            type,
            [&opened, entry](T& view) {
                opened = &view;
                entry(view);
            },
            isCache);
        for (int i = 0; i < 3 && !opened; ++i) app.Frame(STEP);
        RunFor(0.25);
        return opened;
    }

    // The shown view of a type, or nullptr.
    template <class T>
    T* Shown(Tessaroo::UIType type) {
        Tessaroo::BaseView* view = manager->GetUI(type);
        if (!view || !view->GetNode()->ActiveSelf()) return nullptr;
        return dynamic_cast<T*>(view);
    }

    // A press and release at the button's centre on screen, as a finger does it.
    void Tap(engine::Node* view, const std::string& path) {
        ASSERT_NE(view, nullptr);
        engine::Node* node = view->Find(path);
        ASSERT_NE(node, nullptr) << path;
        auto* button = node->GetComponent<engine::Button>();
        engine::Vec2 at = button ? button->ScreenCenter() : Center(node);
        ASSERT_GE(at.x, 0) << path << " is on no camera";
        app.Input().PointerDown(0, at);
        app.Input().PointerUp(0, at);
        app.Frame(STEP);
    }
    // The screen point of a position in the view's reference pixels (one camera, 1:1).
    static engine::Vec2 Screen(float x, float y) { return {360 + x, 640 + y}; }
    static engine::Vec2 Center(engine::Node* node) {
        const engine::Vec3 world = node->WorldPosition();
        return Screen(world.x, world.y);
    }

    // Events held for the analytics service, as (name, key, value).
    std::vector<std::string> Events() {
        std::vector<std::string> lines;
        auto* services = Tessaroo::AnalyticsServices::Find(app);
        if (!services) return lines;
        for (const auto& e : services->Events().listStringEvent())
            lines.push_back(e.str1 + ":" + e.str2.value_or("") + "=" + e.str3.value_or(""));
        return lines;
    }
    // Sound effects that reached a pool source (the switch lets them through).
    std::uint64_t Audible() { return app.Extension<Tessaroo::AudioManager>().RoundRobinIndex(); }

    // Ads on the local simulation, an interstitial loading once asked for.
    Tessaroo::SimulatedAdNetwork& StartAds() {
        Tessaroo::AdsSettings settings;
        settings.loadLatencySeconds = 1.0;
        settings.fillRate = 1.0;
        auto network = std::make_unique<Tessaroo::SimulatedAdNetwork>(app, settings);
        auto& sim = *network;
        app.Extension<Tessaroo::AdsManager>().Start(settings, std::move(network),
                                                    Tessaroo::ServiceLog{});
        return sim;
    }
    Tessaroo::AdsManager& Ads() { return app.Extension<Tessaroo::AdsManager>(); }
    void LoadInterstitial() {
        Ads().RequestInterstitial();
        RunFor(Tessaroo::AdsManager::INTERSTITIAL_RETRY_SECONDS + 1.1);
        ASSERT_TRUE(Ads().IsInterstitialLoaded());
    }

    testsupport::TempFolder folder;  // before the app: the store closes first

private:
    static fs::path MakeResources(const fs::path& root, const WorldOptions& options) {
        const fs::path res = root / "resources";
        const fs::path shipped = TESSAROO_RESOURCE_DIR;
        fs::create_directories(res / "Scenes");
        for (const char* folder : {"Prefabs", "Sprites", "Sounds", "Fonts"})
            fs::create_directory_symlink(shipped / folder, res / folder);
        nlohmann::json settings = nlohmann::json::parse(std::ifstream(shipped / "settings.json"));
        settings.erase("storeIdentifier");
        if (options.storeIdentifierJson)
            settings["storeIdentifier"] = nlohmann::json::parse(*options.storeIdentifierJson);
        std::ofstream(res / "settings.json") << settings.dump(2);
        const nlohmann::json scene = {
            {"name", options.scene},
            {"children",
             {{{"name", "MainCamera"},
               {"position", {0, 0, 10}},
               {"components", {{{"type", "Camera"}, {"orthographicSize", 640}}}}},
              {{"name", "UI"}, {"size", {720, 1280}}, {"components", {{{"type", "UIManager"}}}}}}}};
        std::ofstream(res / "Scenes" / (options.scene + ".json")) << scene.dump(2);
        return res;
    }
    static engine::AppConfig Config(const fs::path& resources) {
        engine::AppConfig config;
        config.resourceDir = resources;
        config.device.appVersion = "2.3.4";
        return config;
    }

    fs::path _resources;

public:
    engine::App app;
    FakeRound round;
    Tessaroo::UserData& data;
    Tessaroo::UIManager* manager = nullptr;
    std::vector<std::string> opened;  // links handed to the platform
};

}  // namespace shelltest
