#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "game/services/AnalyticsSink.h"
#include "game/services/HeldEvent.h"
#include "game/services/ServiceLog.h"

namespace Tessaroo {

class RemoteConfigCtr;

// The game's two ways of sending an analytics event. Main thread only: the
// dependency check's completion reaches SendSaveEvent through the main thread.
class AnalyticsEvents {
public:
    AnalyticsEvents(AnalyticsSink& sink, ServiceLog log);

    // Without a controller single-parameter events go out at once and map events are lost.
    void SetRemoteConfig(const RemoteConfigCtr* remoteConfig) { _remoteConfig = remoteConfig; }

    // Told of every event by name: "sent", "held" or "dropped".
    using Observer = std::function<void(std::string_view eventName, std::string_view state)>;
    void SetObserver(Observer observer) { _observer = std::move(observer); }

    // Held until the service is known to work, then sent; no key, no parameter.
    void PutEvent(std::string_view eventName, std::optional<std::string_view> paramKey,
                  std::optional<std::string_view> paramValue);
    // Lost unless the service is known to work; parameters in the order given.
    void PutEvent(std::string_view eventName, const std::optional<AnalyticsParams>& infos);
    // Sends the held events in the order they were held, then forgets them.
    void SendSaveEvent();

    const std::vector<HeldEvent>& listStringEvent() const { return _listStringEvent; }

    // A service that never comes up must not grow the queue without end;
    // later events are dropped once it is full.
    static constexpr std::size_t MAX_HELD_EVENTS = 1000;

private:
    bool IsAnalyticsOK() const;
    void Send(std::string_view eventName, const AnalyticsParams& params);
    void Tell(std::string_view eventName, std::string_view state) const {
        if (_observer) _observer(eventName, state);
    }

    AnalyticsSink& _sink;
    ServiceLog _log;
    const RemoteConfigCtr* _remoteConfig = nullptr;
    std::vector<HeldEvent> _listStringEvent;
    int _heldCount = 0;
    Observer _observer;
};

}  // namespace Tessaroo
