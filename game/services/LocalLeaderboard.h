#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/CompanionDatabase.h"
#include "game/services/LeaderboardEntry.h"

struct sqlite3;

namespace engine {
class KeyValueStore;
}

namespace Tessaroo {

// Leaderboards kept in a table of the key-value store's file, so the store's
// flush commits them with the player's values. Without an open store file the
// table lives in memory. Every value reaches SQL as a bound parameter.
// Players are ordered by score, and among equal scores by who reached it first.
class LocalLeaderboard {
public:
    static constexpr std::string_view TABLE = "store_leaderboard";

    explicit LocalLeaderboard(engine::KeyValueStore& store);
    ~LocalLeaderboard();
    LocalLeaderboard(const LocalLeaderboard&) = delete;
    LocalLeaderboard& operator=(const LocalLeaderboard&) = delete;

    // Keeps the player's best score on that board; the name always takes the
    // latest. False when the database refused the write.
    bool Submit(std::string_view boardId, std::string_view playerId, std::string_view playerName,
                std::int64_t score);
    // The first `count` lines of the board, best first.
    std::vector<LeaderboardEntry> Top(std::string_view boardId, int count) const;
    std::optional<LeaderboardEntry> Find(std::string_view boardId, std::string_view playerId) const;
    // Every board with at least one score, by identifier.
    std::vector<std::string> Boards() const;

private:
    sqlite3* Database() const;

    CompanionDatabase _db;
};

}  // namespace Tessaroo
