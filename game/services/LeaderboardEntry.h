#pragma once

#include <cstdint>
#include <string>

namespace Tessaroo {

// One player's line on a leaderboard.
struct LeaderboardEntry {
    int rank = 0;  // 1 is the top
    std::string playerId;
    std::string playerName;
    std::int64_t score = 0;
};

}  // namespace Tessaroo
