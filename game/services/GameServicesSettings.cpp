#include "game/services/GameServicesSettings.h"

#include "game/services/SettingsSection.h"

namespace Tessaroo {

namespace {

constexpr double MAX_LATENCY_SECONDS = 3600;

}  // namespace

GameServicesSettings GameServicesSettings::FromJson(const nlohmann::json& settings,
                                                    std::string_view source) {
    const SettingsSection section(settings, "gameServices", source);
    GameServicesSettings result;
    section.Text("leaderboardId", result.leaderboardId);
    section.Number("signInLatencySeconds", 0.0, MAX_LATENCY_SECONDS, result.signInLatencySeconds);
    section.Bool("signInSucceeds", result.signInSucceeds);
    section.Text("playerId", result.playerId);
    section.Text("playerName", result.playerName);
    return result;
}

}  // namespace Tessaroo
