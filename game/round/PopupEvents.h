#pragma once

#include <optional>
#include <string_view>

#include "game/services/AnalyticsSink.h"

namespace engine {
class App;
}

namespace Tessaroo {

// Analytics from popups; nothing when the services were never created
// (a scene opened without the loading scene, or a test that does not look).
void PutPopupEvent(engine::App& app, std::string_view eventName,
                   std::optional<std::string_view> paramKey = std::nullopt,
                   std::optional<std::string_view> paramValue = std::nullopt);
void PutPopupEvent(engine::App& app, std::string_view eventName, const AnalyticsParams& infos);

}  // namespace Tessaroo
