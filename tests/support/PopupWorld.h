/*
 * Runs the popups in a live app and notes what they ask of the game, so a test can open a view,
 * click in it and check the calls. PopupWorld owns the app and steps it one frame at a time;
 * FakeRound stamps the calls it gets with the app's clock, and FakeAdNetwork shows a video that
 * ends when the test calls Finish. Open fetches a view through the view manager, and Click, TextIn
 * and ActiveIn then reach its nodes by path. StartAnalytics has to run before the actions whose
 * events a test reads back with Events.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/render/Text.h"
#include "engine/resources/EngineComponents.h"
#include "game/board/WoodConfig.h"
#include "game/round/IReviveRound.h"
#include "game/round/ReviveLink.h"
#include "game/services/AdNetwork.h"
#include "game/services/AdNetworkListener.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsServices.h"
#include "game/services/JsonlAnalytics.h"
#include "game/shell/GameComponents.h"
#include "game/shell/UIManager.h"
#include "game/util/SoundSink.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTaps.h"

namespace popuptest {

// One frame in seconds, so a wait of 0.25 s takes 15 frames.
constexpr double STEP = 1.0 / 60;

// What the popups asked of the round, each with the virtual time it came.
struct FakeRound : Tessaroo::IReviveRound {
    // The arguments are widened to double so that one shape fits flags, counts and coordinates;
    // true is kept as 1.
    struct Call {
        std::string name;
        double time;
        std::vector<double> args;
    };
    explicit FakeRound(engine::App& app) : app(app) {}

    void Revive() override { Record("Revive"); }
    void ClearBlocksByRow(int rows) override { Record("ClearBlocksByRow", {double(rows)}); }
    void ReviveNew(int rows) override { Record("ReviveNew", {double(rows)}); }
    void RealOver() override { Record("RealOver"); }
    void ReplayGame(bool openDoor, bool update, bool replay) override {
        Record("ReplayGame", {double(openDoor), double(update), double(replay)});
    }
    // Leaves four arguments, the amount first and then x, y and z of the starting point.
    void AddGoldWithAni(int addGold, engine::Vec3 from) override {
        Record("AddGoldWithAni", {double(addGold), from.x, from.y, from.z});
    }
    void ShowLeaderboard(int from) override { Record("ShowLeaderboard", {double(from)}); }
    void ShowRateView(int cur, int best) override {
        Record("ShowRateView", {double(cur), double(best)});
    }
    void OpenDoor() override { Record("OpenDoor"); }

    // The order of `calls` is the order of arrival, which still tells two calls apart when their
    // times are equal.
    void Record(std::string name, std::vector<double> args = {}) {
        calls.push_back({std::move(name), app.GetClock().Time(), std::move(args)});
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const Call& c : calls) n += c.name == name;
        return n;
    }
    // Gives the first call of that name, or nullptr. The pointer leads into `calls`, so a later
    // Record may move the entry away; read it before running more frames.
    const Call* Find(const std::string& name) const {
        for (const Call& c : calls)
            if (c.name == name) return &c;
        return nullptr;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Call& c : calls) names.push_back(c.name);
        return names;
    }

    // A reference, so the app has to be built before the round and outlive it.
    engine::App& app;
    std::vector<Call> calls;
};

// A rewarded video the test finishes by hand: watched to the end or closed early.
struct FakeAdNetwork : Tessaroo::AdNetwork {
    // Finish calls through this pointer without a check, so a listener must be set before a test
    // ends a video.
    void SetListener(Tessaroo::AdNetworkListener* l) override { listener = l; }
    void Initialize(std::function<void()> done) override {
        // Completion is reported inside the call itself, so starting the ads needs no frames.
        if (done) done();
    }
    void SetTestDevices(const std::vector<std::string>&) override {}
    void Create(Tessaroo::AdFormat format, const std::string&) override { exists[format] = true; }
    void Destroy(Tessaroo::AdFormat format) override {
        exists[format] = false;
        loaded[format] = false;
    }
    bool Exists(Tessaroo::AdFormat format) const override { return Has(exists, format); }
    // Does nothing, and no load result follows: a format becomes loaded when the test sets its
    // entry in `loaded`.
    void Load(Tessaroo::AdFormat) override {}
    bool IsLoaded(Tessaroo::AdFormat format) const override { return Has(loaded, format); }
    void Show(Tessaroo::AdFormat format) override {
        // A show without a loaded ad is not counted. Showing leaves the ad loaded, so two shows in
        // a row count as 2.
        if (IsLoaded(format)) ++shows;
    }
    // The video closes; `watched` says whether it ran to its end.
    void Finish(bool watched) {
        // The reward comes before the close, so the listener already knows of it when the video
        // goes away. Finish(false) reports the close alone.
        if (watched) listener->OnUserEarnedReward();
        listener->OnAdClosed(Tessaroo::AdFormat::RewardAd);
    }
    static bool Has(const std::map<Tessaroo::AdFormat, bool>& m, Tessaroo::AdFormat f) {
        // A lookup with find works on a const map and reads a format that was never set as false.
        auto it = m.find(f);
        return it != m.end() && it->second;
    }

    Tessaroo::AdNetworkListener* listener = nullptr;
    std::map<Tessaroo::AdFormat, bool> exists, loaded;
    int shows = 0;
};

inline engine::AppConfig PopupConfig() {
    engine::AppConfig config;
    config.resourceDir = TESSAROO_RESOURCE_DIR;
    // A fixed seed keeps the app's random draws the same from run to run.
    config.seed = 7;
    return config;
}

// A headless app with the shipped popup templates, a view manager, the
// ads on a hand-driven network, working analytics and a fake round.
class PopupWorld {
public:
    // Members are built in the order they are declared, so `app` is ready when `round` takes its
    // reference.
    PopupWorld() : app(PopupConfig()), round(app) {
        // The registry must know the component types before a template that names them is built.
        engine::RegisterEngineComponents(app.Registry());
        Tessaroo::RegisterGameComponents(app.Registry());
        engine::Node* ui = app.SceneRoot().AddChild("Canvas");
        ui->size = {720, 1280};
        manager = ui->AddComponent<Tessaroo::UIManager>();

        auto network = std::make_unique<FakeAdNetwork>();
        // The raw pointer is taken before the move, which leaves `network` empty; the ads manager
        // owns the object from then on.
        ads = network.get();
        app.Extension<Tessaroo::AdsManager>().Start(Tessaroo::AdsSettings{}, std::move(network),
                                                    Tessaroo::ServiceLog{});
        // Load does nothing here, so the rewarded video is made ready by hand. A test of the case
        // without an ad sets this to false.
        ads->loaded[Tessaroo::AdFormat::RewardAd] = true;

        auto& link = app.Extension<Tessaroo::ReviveLink>();
        link.round = &round;
        // Only notes the request and loads no level. Both lists grow together, so loadTimes[i]
        // belongs to loadedLevels[i].
        link.loadLevel = [this](std::string_view level) {
            loadedLevels.emplace_back(level);
            loadTimes.push_back(Now());
        };
        app.Frame(STEP);
    }

    // Events then go straight to the file instead of waiting in the queue.
    void StartAnalytics() { testsupport::StartWorkingAnalytics(app, folder.Path(), STEP); }
    // Every event sent, as "name key=value key=value".
    std::vector<std::string> Events() const {
        // Each line of the file is one JSON object whose "params" is a list of key and value
        // pairs. The name "revive" with [["from","1"]] becomes "revive from=1". A value that is
        // not a string makes get throw.
        std::vector<std::string> events;
        for (const std::string& line :
             testsupport::ReadLines(folder.Path() / Tessaroo::JsonlAnalytics::FILE_NAME)) {
            const nlohmann::json event = nlohmann::json::parse(line);
            std::string shown = event["name"].get<std::string>();
            for (const auto& param : event["params"])
                shown += " " + param[0].get<std::string>() + "=" + param[1].get<std::string>();
            events.push_back(shown);
        }
        return events;
    }

    // Opens a view through the manager and runs frames until it is handed over.
    template <class T>
    T* Open(Tessaroo::UIType type, std::function<void(T&)> entry) {
        // The callback notes the view and runs `entry` on it at once, so the view is set up before
        // the caller sees it.
        T* opened = nullptr;
        manager->ShowView<T>(
            type,
            [&opened, entry](T& view) {
                opened = &view;
                entry(view);
            },
            false);
        for (int i = 0; i < 3 && !opened; ++i) app.Frame(STEP);
        // EXPECT lets the function go on, so after a failure the caller gets nullptr and has to
        // check for it.
        EXPECT_NE(opened, nullptr) << "view type " << static_cast<int>(type);
        // A weak token tells whether the node still exists without touching the view, which may be
        // gone. It follows the view opened last.
        if (opened) life = opened->GetNode()->LifeToken();
        return opened;
    }
    // Also false before the first successful Open, as an empty weak pointer counts as expired.
    bool ViewAlive() const { return !life.expired(); }

    engine::Node* NodeIn(Tessaroo::BaseView* view, const std::string& path) const {
        engine::Node* node = view->GetNode()->Find(path);
        // ASSERT cannot be used in a function that returns a value, so the failure is noted and
        // the null is left to the callers, which test for it.
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    std::string TextIn(Tessaroo::BaseView* view, const std::string& path) const {
        engine::Node* node = NodeIn(view, path);
        auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
        // The marker stands for a missing node or text component, so a comparison fails with
        // something readable.
        return text ? text->text : "(no text)";
    }
    bool ActiveIn(Tessaroo::BaseView* view, const std::string& path) const {
        engine::Node* node = NodeIn(view, path);
        // A missing node gives false too, but NodeIn has already failed the test, so a mistyped
        // path cannot pass for a hidden node.
        return node && node->ActiveInHierarchy();
    }
    // A click on a template's button, as a finger would give it.
    void Click(Tessaroo::BaseView* view, const std::string& path) {
        engine::Node* node = NodeIn(view, path);
        auto* button = node ? node->GetComponent<engine::Button>() : nullptr;
        // ASSERT leaves only Click; the calling test carries on unless it checks for the failure.
        ASSERT_NE(button, nullptr) << path;
        button->Click();
    }

    // The cast lets const methods read the clock; nothing is changed through it.
    double Now() const { return const_cast<engine::App&>(app).GetClock().Time(); }
    void RunFor(double seconds) {
        // Adding up steps of 1/60 leaves rounding errors. The slack of 1e-9 in the loop keeps a
        // clock that is a hair short of `end` from costing an extra frame.
        const double end = Now() + seconds;
        while (Now() < end - 1e-9) app.Frame(STEP);
    }
    // Frames until `done` holds, at most `limit` seconds; the time it took.
    double RunUntil(const std::function<bool()>& done, double limit = 10) {
        // `done` is tested before the first frame, so a condition that already holds gives 0. A
        // result at or above `limit` usually means that it never held.
        const double start = Now();
        while (!done() && Now() - start < limit) app.Frame(STEP);
        return Now() - start;
    }
    int Sounds(Tessaroo::AudioIndex index) {
        return app.Extension<Tessaroo::SoundSink>().Count(index);
    }
    Tessaroo::WoodConfig& Config() { return app.Extension<Tessaroo::WoodConfig>(); }

    // Declared before the app and so destroyed after it, which keeps the files in place while the
    // app shuts down.
    testsupport::TempFolder folder;
    engine::App app;
    FakeRound round;
    Tessaroo::UIManager* manager = nullptr;
    FakeAdNetwork* ads = nullptr;
    std::vector<std::string> loadedLevels;
    std::vector<double> loadTimes;
    std::weak_ptr<void> life;
};

}  // namespace popuptest
