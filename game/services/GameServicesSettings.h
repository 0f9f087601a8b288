#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Tessaroo {

// The "gameServices" section of settings.json: the leaderboard identifier and
// the knobs of the local game-services simulation.
struct GameServicesSettings {
    std::string leaderboardId;
    double signInLatencySeconds = 0.5;
    bool signInSucceeds = true;
    // The account the simulation signs in as.
    std::string playerId = "local-player";
    std::string playerName = "You";

    // Missing keys keep their defaults; a wrong kind or a value out of range
    // throws DataError naming `source` and the key.
    static GameServicesSettings FromJson(const nlohmann::json& settings, std::string_view source);
};

}  // namespace Tessaroo
