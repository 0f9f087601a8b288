#pragma once

#include <filesystem>
#include <memory>

#include "game/services/AnalyticsEvents.h"
#include "game/services/AnalyticsSettings.h"
#include "game/services/InstallAttribution.h"
#include "game/services/JsonlAnalytics.h"
#include "game/services/LocalRemoteConfig.h"
#include "game/services/MainThreadQueue.h"
#include "game/services/RemoteConfigCtr.h"
#include "game/services/SimulatedDependencyCheck.h"

namespace engine {
class App;
}

namespace Tessaroo {

// Analytics, remote configuration and install attribution for one App: events
// to analytics.jsonl and remote values from remote_config.json, both in the
// player's data folder. Work handed over from the dependency check's thread
// runs on the main thread once a frame.
class AnalyticsServices {
public:
    AnalyticsServices(engine::App& app, const std::filesystem::path& dataFolder,
                      const AnalyticsSettings& settings, ServiceLog log);
    ~AnalyticsServices();
    AnalyticsServices(const AnalyticsServices&) = delete;
    AnalyticsServices& operator=(const AnalyticsServices&) = delete;

    // The app's one instance, with settings from the "settings" resource.
    static AnalyticsServices& Create(engine::App& app, const std::filesystem::path& dataFolder);
    // Null before Create.
    static AnalyticsServices* Find(engine::App& app);

    // Loading step 8: starts attribution with the key and the store identifier.
    void StartAttribution();
    // Loading step 10.
    void InitRemoteConfig() { _remoteConfigCtr.Init(); }

    AnalyticsEvents& Events() { return _events; }
    // The raw event log, for callers that report outside the held queue (ad revenue).
    AnalyticsSink& Sink() { return _sink; }
    // The local event log, one JSON object a line.
    const std::filesystem::path& EventFile() const { return _sink.File(); }
    RemoteConfigCtr& RemoteConfig() { return _remoteConfigCtr; }
    LocalRemoteConfig& RemoteValues() { return _remote; }
    InstallAttribution& Attribution() { return _attribution; }
    SimulatedDependencyCheck& Check() { return _check; }
    // Runs what other threads handed over; the frame loop calls it.
    void Pump() { _mainThread.RunPending(); }
    // Cuts a started dependency check short and hands its answer over now, for
    // a script that wants the service ready without playing out the delay.
    // True once it has answered.
    bool CompleteDependencyCheck();

    static constexpr const char* REMOTE_CONFIG_FILE = "remote_config.json";
    static constexpr const char* ATTRIBUTION_CALLBACK_OBJECT = "AttributionCallbacks";

private:
    AnalyticsSettings _settings;
    std::shared_ptr<bool> _alive;
    MainThreadQueue _mainThread;
    JsonlAnalytics _sink;
    LocalRemoteConfig _remote;
    AnalyticsEvents _events;
    RemoteConfigCtr _remoteConfigCtr;
    InstallAttribution _attribution;
    SimulatedDependencyCheck _check;  // last: its thread stops before the rest goes
};

}  // namespace Tessaroo
