/*
 * Passes popup analytics on to the app's event service. Both overloads look the services up anew
 * on each call and drop the event when the lookup gives null, so callers need no check of their
 * own.
 */
#include "game/round/PopupEvents.h"

#include "engine/core/App.h"
#include "game/services/AnalyticsServices.h"

namespace Tessaroo {

void PutPopupEvent(engine::App& app, std::string_view eventName,
                   std::optional<std::string_view> paramKey,
                   std::optional<std::string_view> paramValue) {
    if (AnalyticsServices* services = AnalyticsServices::Find(app)) {
        services->Events().PutEvent(eventName, paramKey, paramValue);
    }
}

void PutPopupEvent(engine::App& app, std::string_view eventName, const AnalyticsParams& infos) {
    if (AnalyticsServices* services = AnalyticsServices::Find(app)) {
        services->Events().PutEvent(eventName, infos);
    }
}

}  // namespace Tessaroo
