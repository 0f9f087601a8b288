#pragma once

#include "game/services/DependencyCheck.h"
#include "game/services/ServiceLog.h"

namespace Tessaroo {

class AnalyticsEvents;
class LocalRemoteConfig;
class MainThreadQueue;

// Starts analytics and remote configuration at the end of start-up. The
// dependency check may complete on any thread; its result is handed to the
// main thread, so dependencyStatus and the held events are only touched there.
class RemoteConfigCtr {
public:
    RemoteConfigCtr(DependencyCheck& check, LocalRemoteConfig& remote, AnalyticsEvents& events,
                    MainThreadQueue& mainThread, ServiceLog log);

    // Once per run. A check that throws while starting leaves the services off for good.
    void Init();

    int dependencyStatus() const { return _dependencyStatus; }
    bool isAnalyticsOK() const { return _dependencyStatus == DependencyCheck::AVAILABLE; }

private:
    void OnDependencyChecked(int status);

    DependencyCheck& _check;
    LocalRemoteConfig& _remote;
    AnalyticsEvents& _events;
    MainThreadQueue& _mainThread;
    ServiceLog _log;
    int _dependencyStatus = DependencyCheck::UNAVAILABLE_OTHER;
    bool _started = false;
};

}  // namespace Tessaroo
