#include "game/services/AnalyticsServices.h"

#include <utility>

#include "engine/core/App.h"
#include "engine/resources/Resources.h"
#include "engine/trace/Trace.h"
#include "game/board/WoodConfig.h"

namespace Tessaroo {

namespace {

struct AnalyticsServicesSlot {
    std::unique_ptr<AnalyticsServices> services;
};

}  // namespace

AnalyticsServices::AnalyticsServices(engine::App& app, const std::filesystem::path& dataFolder,
                                     const AnalyticsSettings& settings, ServiceLog log)
    : _settings(settings),
      _alive(std::make_shared<bool>(true)),
      _sink(dataFolder / JsonlAnalytics::FILE_NAME,
            [&clock = app.GetClock()] { return clock.Now().ToSeconds(); }),
      _remote(dataFolder / REMOTE_CONFIG_FILE),
      _events(_sink, log),
      _remoteConfigCtr(_check, _remote, _events, _mainThread, log),
      _attribution(log),
      _check(settings.dependencyCheckSeconds, settings.dependencyCheckSucceeds,
             [&clock = app.GetClock()] { return clock.Time(); }) {
    _events.SetRemoteConfig(&_remoteConfigCtr);
    _events.SetObserver(
        [&trace = app.Extension<engine::Trace>()](std::string_view name, std::string_view state) {
            trace.Record("analytics", name, state);
        });
    // Owned by no behaviour: it lives as long as these services do. It has
    // work only while the check waits out its delay or a hand-over is queued,
    // so an idle window sleeps the rest of the time.
    std::weak_ptr<bool> alive = _alive;
    app.GetScheduler().AddTask(
        nullptr,
        [this, alive](float) {
            if (alive.expired()) return false;
            _check.Tick();
            Pump();
            return true;
        },
        [this, alive] {
            if (alive.expired()) return 0.0;  // the next step ends the task
            return _mainThread.Empty() ? _check.QuietFor() : 0.0;
        });
}

AnalyticsServices::~AnalyticsServices() = default;

AnalyticsServices& AnalyticsServices::Create(engine::App& app,
                                             const std::filesystem::path& dataFolder) {
    // The config first, so it outlives the services that log through it.
    app.Extension<WoodConfig>();
    auto& slot = app.Extension<AnalyticsServicesSlot>();
    if (!slot.services) {
        const auto settings =
            AnalyticsSettings::FromJson(app.GetResources().LoadJson("settings"), "settings.json");
        slot.services = std::make_unique<AnalyticsServices>(app, dataFolder, settings,
                                                            ServiceLog::Standard(app));
    }
    return *slot.services;
}

AnalyticsServices* AnalyticsServices::Find(engine::App& app) {
    if (!app.HasExtension<AnalyticsServicesSlot>()) return nullptr;
    return app.Extension<AnalyticsServicesSlot>().services.get();
}

bool AnalyticsServices::CompleteDependencyCheck() {
    _check.CompleteNow();  // returns once the worker has handed its answer over
    Pump();
    return _remoteConfigCtr.dependencyStatus() != DependencyCheck::UNAVAILABLE_OTHER;
}

void AnalyticsServices::StartAttribution() {
    _attribution.SetDevKey(_settings.devKey);
    _attribution.SetAppId(_settings.storeIdentifier);
    _attribution.Init(_settings.devKey, ATTRIBUTION_CALLBACK_OBJECT);
}

}  // namespace Tessaroo
