/*
 * Forwards an event with one key and value to the analytics services, which are looked up at each
 * call.
 */
#include "game/shell/ShellEvent.h"

#include "game/services/AnalyticsServices.h"

namespace Tessaroo {

void PutShellEvent(engine::App& app, std::string_view eventName, std::string_view paramKey,
                   std::string_view paramValue) {
    if (AnalyticsServices* services = AnalyticsServices::Find(app)) {
        services->Events().PutEvent(eventName, paramKey, paramValue);
    }
}

}  // namespace Tessaroo
