#include "game/services/GameServicesSettings.h"

#include "game/util/DataError.h"

namespace Tessaroo {

namespace {

constexpr double MAX_LATENCY_SECONDS = 3600;

std::string Key(const char* key) {
    return std::string("\"gameServices.") + key + "\"";
}

const nlohmann::json* Find(const nlohmann::json& section, const char* key) {
    return section.contains(key) ? &section[key] : nullptr;
}

void ReadText(const nlohmann::json& section, const char* key, std::string_view source,
              std::string& out) {
    const auto* value = Find(section, key);
    if (!value) return;
    if (!value->is_string()) throw DataError(source, Key(key) + " is not a text");
    out = value->get<std::string>();
}

void ReadBool(const nlohmann::json& section, const char* key, std::string_view source, bool& out) {
    const auto* value = Find(section, key);
    if (!value) return;
    if (!value->is_boolean()) throw DataError(source, Key(key) + " is not true or false");
    out = value->get<bool>();
}

void ReadSeconds(const nlohmann::json& section, const char* key, std::string_view source,
                 double& out) {
    const auto* value = Find(section, key);
    if (!value) return;
    if (!value->is_number()) throw DataError(source, Key(key) + " is not a number");
    const double seconds = value->get<double>();
    if (!(seconds >= 0 && seconds <= MAX_LATENCY_SECONDS)) {
        throw DataError(source, Key(key) + " is out of range");
    }
    out = seconds;
}

}  // namespace

GameServicesSettings GameServicesSettings::FromJson(const nlohmann::json& settings,
                                                    std::string_view source) {
    if (!settings.is_object()) throw DataError(source, "not a JSON object");
    GameServicesSettings result;
    if (!settings.contains("gameServices")) return result;
    const nlohmann::json& section = settings["gameServices"];
    if (!section.is_object()) throw DataError(source, "\"gameServices\" is not an object");
    ReadText(section, "leaderboardId", source, result.leaderboardId);
    ReadSeconds(section, "signInLatencySeconds", source, result.signInLatencySeconds);
    ReadBool(section, "signInSucceeds", source, result.signInSucceeds);
    ReadText(section, "playerId", source, result.playerId);
    ReadText(section, "playerName", source, result.playerName);
    return result;
}

}  // namespace Tessaroo
