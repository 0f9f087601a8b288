/*
 * Passes game events to an AnalyticsSink, depending on whether the remote config controller
 * reports analytics as working. Single-parameter events are queued while it does not, and
 * SendSaveEvent replays them through the same PutEvent; events with a parameter list are dropped
 * instead. Both kinds end in Send, and the observer hears the outcome of each.
 */
#include "game/services/AnalyticsEvents.h"

#include <string>
#include <utility>

#include "game/services/RemoteConfigCtr.h"

namespace Tessaroo {

AnalyticsEvents::AnalyticsEvents(AnalyticsSink& sink, ServiceLog log)
    : _sink(sink), _log(std::move(log)) {}

bool AnalyticsEvents::IsAnalyticsOK() const {
    return _remoteConfig != nullptr && _remoteConfig->isAnalyticsOK();
}

void AnalyticsEvents::Send(std::string_view eventName, const AnalyticsParams& params) {
    try {
        _sink.LogEvent(eventName, params);
    } catch (...) {
        // Analytics never disturbs play.
        Tell(eventName, "dropped");
        return;
    }
    Tell(eventName, "sent");
}

void AnalyticsEvents::PutEvent(std::string_view eventName, std::optional<std::string_view> paramKey,
                               std::optional<std::string_view> paramValue) {
    if (_remoteConfig != nullptr && !_remoteConfig->isAnalyticsOK()) {
        // Counts every event that arrives while the service is down, including those the full
        // queue turns away: the 1001st is counted, then dropped.
        ++_heldCount;
        _log.Error(std::to_string(_heldCount) + " RemoteConfigCtr disable");
        if (_listStringEvent.size() >= MAX_HELD_EVENTS) {
            Tell(eventName, "dropped");
            return;
        }
        Tell(eventName, "held");
        // Copied into strings because the views may point at text that is gone by the time the
        // queue is sent.
        HeldEvent held{std::string(eventName), std::nullopt, std::nullopt};
        if (paramKey) held.str2 = std::string(*paramKey);
        if (paramValue) held.str3 = std::string(*paramValue);
        _listStringEvent.push_back(std::move(held));
        return;
    }
    const std::string_view key = paramKey.value_or("");
    const std::string_view value = paramValue.value_or("");
    _log.Debug("putEvent===>" + std::string(eventName) + "," + std::string(key) + "," +
               std::string(value));
    AnalyticsParams params;
    // A value without a key is logged above but not sent; a key without a value is sent with empty
    // text.
    if (paramKey) params.emplace_back(std::string(key), std::string(value));
    Send(eventName, params);
}

void AnalyticsEvents::PutEvent(std::string_view eventName,
                               const std::optional<AnalyticsParams>& infos) {
    if (!IsAnalyticsOK()) {
        Tell(eventName, "dropped");
        return;
    }
    if (!infos) {
        Send(eventName, {});
        return;
    }
    _log.Debug("putEvent===>" + std::string(eventName) + "," + std::to_string(infos->size()));
    for (const auto& [key, value] : *infos) _log.Debug(key + "--->" + value);
    Send(eventName, *infos);
}

void AnalyticsEvents::SendSaveEvent() {
    if (_listStringEvent.empty()) return;
    // Taken out first: a send that holds again must not loop over its own queue.
    std::vector<HeldEvent> held;
    held.swap(_listStringEvent);
    for (const HeldEvent& e : held) {
        // An absent key or value stays absent instead of becoming empty text, so the replay sends
        // what the first call would have. The views point into held, which outlives the loop.
        std::optional<std::string_view> key;
        std::optional<std::string_view> value;
        if (e.str2) key = *e.str2;
        if (e.str3) value = *e.str3;
        PutEvent(e.str1, key, value);
    }
}

}  // namespace Tessaroo
