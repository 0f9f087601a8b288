/*
 * Runs the dependency check once and carries its status through the main-thread queue to
 * OnDependencyChecked. Only an available status goes further: the held events are sent, defaults
 * are set and a fetch begins, whose success activates the fetched values. The callbacks capture
 * this object, so it must outlive the check, the queued work and the fetch.
 */
#include "game/services/RemoteConfigCtr.h"

#include <map>
#include <string>
#include <utility>

#include "game/services/AnalyticsEvents.h"
#include "game/services/LocalRemoteConfig.h"
#include "game/services/MainThreadQueue.h"

namespace Tessaroo {

RemoteConfigCtr::RemoteConfigCtr(DependencyCheck& check, LocalRemoteConfig& remote,
                                 AnalyticsEvents& events, MainThreadQueue& mainThread,
                                 ServiceLog log)
    : _check(check),
      _remote(remote),
      _events(events),
      _mainThread(mainThread),
      _log(std::move(log)) {}

void RemoteConfigCtr::Init() {
    if (_started) return;
    _started = true;
    try {
        MainThreadQueue* mainThread = &_mainThread;
        _check.CheckAndFixDependenciesAsync([this, mainThread](int status) {
            mainThread->Post([this, status] { OnDependencyChecked(status); });
        });
    } catch (...) {
        // The status stays unavailable; events stay held.
    }
}

void RemoteConfigCtr::OnDependencyChecked(int status) {
    if (isAnalyticsOK()) return;  // once available, it stays so
    // Any other status is stored and nothing else starts, yet a later available one would still be
    // accepted.
    _dependencyStatus = status;
    if (status != DependencyCheck::AVAILABLE) return;
    _events.SendSaveEvent();
    // Defaults go in before the fetch starts.
    _remote.SetDefaults(
        {{"block_scale_large", true}, {"block_test", std::string("eday_block_test")}});
    _remote.Fetch(0, [this](LocalRemoteConfig::FetchStatus fetched) {
        _log.Error(std::string("featchTask::::") + LocalRemoteConfig::StatusName(fetched));
        if (fetched == LocalRemoteConfig::FetchStatus::Success) {
            _remote.FetchAndActivate();
        } else if (fetched == LocalRemoteConfig::FetchStatus::Failure) {
            [[maybe_unused]] const std::string& reason = _remote.LastFailureReason();
        }
    });
}

}  // namespace Tessaroo
