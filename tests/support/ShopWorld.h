/*
 * Builds the whole game for shop tests, with real scenes and services that answer by simulation.
 * The constructor fills the store file, loads the player's data from it, registers and links the
 * components, and then starts the ads and the purchases. A test then calls Enter to load a scene,
 * taps and runs frames, and reads the result from nodes, the tip popup, the player's data or the
 * analytics file. Sent finds events only once StartAnalytics has been called.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/EngineComponents.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "game/playerdata/UserData.h"
#include "game/rewards/TipView.h"
#include "game/services/AdOverlay.h"
#include "game/services/AdsManager.h"
#include "game/services/AdsSettings.h"
#include "game/services/AnalyticsServices.h"
#include "game/services/JsonlAnalytics.h"
#include "game/services/PurchaseSettings.h"
#include "game/services/Purchaser.h"
#include "game/services/RemoteConfigCtr.h"
#include "game/services/SimulatedAdNetwork.h"
#include "game/services/SimulatedPurchaseService.h"
#include "game/shell/GameComponents.h"
#include "game/shell/GameLinks.h"
#include "game/shell/UIManager.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTaps.h"

namespace shoptest {

constexpr double STEP = 1.0 / 60;

// The shipped scenes on the virtual clock with every subsystem linked, the
// player's data in a store file, ads and purchases on their local
// simulations (a video loads in 1 s and plays 5; the store answers 1 s
// after a choice), the store's ledger beside the data.
struct ShopWorld {
    testsupport::TempFolder folder;  // before the app: the store closes first
    // The initialiser uses `folder`, so `folder` has to stay declared above it.
    engine::App app{Config(folder.Path())};
    // This pointer and `store` are borrowed: the ads manager and the purchaser own the objects
    // after Start. Tests use them to steer the simulations.
    Tessaroo::SimulatedAdNetwork* ads = nullptr;
    Tessaroo::SimulatedPurchaseService* store = nullptr;

    static engine::AppConfig Config(const std::filesystem::path& data) {
        engine::AppConfig config;
        config.resourceDir = TESSAROO_RESOURCE_DIR;
        config.dataFolder = data;
        return config;
    }
    std::filesystem::path StoreFile() const { return folder.Path() / "store.db"; }
    std::filesystem::path LedgerFile() const {
        return folder.Path() / Tessaroo::SimulatedPurchaseService::LEDGER_FILE;
    }

    explicit ShopWorld(int gold = 300) {
        // The store has to be open before the values below are written, and they have to be there
        // before Init, so that the player's data starts from them.
        app.Store().Open(StoreFile());
        app.Store().SetInt("NeedGuide", 0);
        app.Store().SetInt("Gold", gold);
        // As the first daily reset leaves it: no free spins.
        app.Store().SetInt("TodayFreeSpinNum", 0);
        Data().Init();
        // Types are registered before Enter loads a scene that names them.
        engine::RegisterEngineComponents(app.Registry());
        Tessaroo::RegisterGameComponents(app.Registry());
        Tessaroo::LinkGameSubsystems(app);
        StartAds();
        StartStore();
    }

    void StartAds() {
        Tessaroo::AdsSettings settings;
        settings.loadLatencySeconds = 1.0;
        settings.rewardedVideoSeconds = 5.0;
        auto network = std::make_unique<Tessaroo::SimulatedAdNetwork>(app, settings);
        // Taken before the move below, which leaves `network` empty.
        ads = network.get();
        app.Extension<Tessaroo::AdsManager>().Start(settings, std::move(network), {});
    }
    void StartStore() {
        // The products come from the shipped settings, so a test buys what the game really offers.
        const auto settings = Tessaroo::PurchaseSettings::FromJson(
            nlohmann::json::parse(testsupport::ReadAll(
                std::filesystem::path(TESSAROO_RESOURCE_DIR) / "settings.json")),
            "settings.json");
        auto service =
            std::make_unique<Tessaroo::SimulatedPurchaseService>(app, settings, LedgerFile());
        store = service.get();
        store->SetLatency(1.0);
        // Purchases succeed unless the test picks another outcome through `store`.
        store->SetOutcome(Tessaroo::PurchaseOutcome::Success);
        app.Extension<Tessaroo::Purchaser>().Start(std::move(service), {});
    }
    void StartAnalytics() { testsupport::StartWorkingAnalytics(app, folder.Path(), STEP); }
    // The events written, those named `name`, with their parameters in order.
    std::vector<nlohmann::json> Sent(const std::string& name) const {
        // Holds only the parameters of the matching events, in the order written, so an event sent
        // twice gives two entries.
        std::vector<nlohmann::json> params;
        const auto file = folder.Path() / Tessaroo::JsonlAnalytics::FILE_NAME;
        // No file means that nothing was written, and the empty list lets a test check for that
        // without a failure.
        if (!std::filesystem::exists(file)) return params;
        for (const std::string& line : testsupport::ReadLines(file)) {
            const nlohmann::json event = nlohmann::json::parse(line);
            if (event["name"] == name) params.push_back(event["params"]);
        }
        return params;
    }

    void Enter(const std::string& scene) {
        // Two single frames and then half a second, 32 frames in all, give the scene time to load
        // and its opening moves time to run before the test acts.
        app.Scenes().LoadScene(scene);
        app.Frame(STEP);
        app.Frame(STEP);
        RunFor(0.5);
    }

    Tessaroo::UserData& Data() { return app.Extension<Tessaroo::UserData>(); }
    Tessaroo::Purchaser& Purchaser() { return app.Extension<Tessaroo::Purchaser>(); }
    double Now() { return app.GetClock().Time(); }
    void RunFor(double seconds) {
        // The loop stops 1e-9 early, because summed steps of 1/60 may fall just short of `end` and
        // would otherwise cost one more frame.
        const double end = Now() + seconds;
        while (Now() < end - 1e-9) app.Frame(STEP);
    }
    engine::Node* Node(const std::string& path) {
        // Searches the whole app, and a missing node fails the test; the null is still returned,
        // so callers check it.
        engine::Node* node = app.FindNode(path);
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    bool Active(const std::string& path) {
        // Unlike Node, this looks the path up without an expectation, so a node that is absent
        // counts as inactive and the test goes on.
        engine::Node* node = app.FindNode(path);
        return node && node->ActiveInHierarchy();
    }
    std::string TextOf(const std::string& path) {
        engine::Node* node = Node(path);
        auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "(no text)";
    }
    void Tap(const std::string& operation) { testsupport::TapOperation(app, operation, STEP); }
    // The text of the tip popup while it is up; empty when none is.
    std::string ShownTip() {
        // Each link may be missing: the manager, a tip view created so far, its visibility or its
        // text field. Any gap gives the empty string, so a tip with empty text looks the same as
        // no tip.
        Tessaroo::UIManager* manager = Tessaroo::UIManager::Instance(app);
        auto* tip =
            manager ? dynamic_cast<Tessaroo::TipView*>(manager->GetUI(Tessaroo::UIType::TipView))
                    : nullptr;
        if (!tip || !tip->GetNode()->ActiveInHierarchy() || !tip->txtContent) return "";
        return tip->txtContent->text;
    }
    template <class T>
    T* Shown(Tessaroo::UIType type) {
        Tessaroo::UIManager* manager = Tessaroo::UIManager::Instance(app);
        Tessaroo::BaseView* view = manager ? manager->GetUI(type) : nullptr;
        // Tests the view's own active flag and not its parents', so a view under a hidden parent
        // still counts as shown.
        if (!view || !view->GetNode()->ActiveSelf()) return nullptr;
        // Gives nullptr when the view is of another class than T, so a wrong pairing of type and
        // class looks like a view that is not shown.
        return dynamic_cast<T*>(view);
    }
};

}  // namespace shoptest
