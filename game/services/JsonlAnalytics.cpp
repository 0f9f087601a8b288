#include "game/services/JsonlAnalytics.h"

#include <fstream>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

namespace Tessaroo {

JsonlAnalytics::JsonlAnalytics(std::filesystem::path file, std::function<std::int64_t()> now)
    : _file(std::move(file)), _now(std::move(now)) {}

void JsonlAnalytics::LogEvent(std::string_view name, const AnalyticsParams& params) {
    nlohmann::ordered_json line;
    line["name"] = std::string(name);
    line["params"] = nlohmann::ordered_json::array();
    for (const auto& [key, value] : params) {
        line["params"].push_back(nlohmann::ordered_json::array({key, value}));
    }
    line["time"] = _now ? _now() : 0;
    // Invalid UTF-8 in a value must not lose the event.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    std::lock_guard lock(_mutex);
    std::ofstream out(_file, std::ios::app | std::ios::binary);
    if (out) out << text << '\n';
    if (!out) throw std::runtime_error(_file.string() + ": cannot write analytics events");
}

}  // namespace Tessaroo
