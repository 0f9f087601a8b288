/*
 * Keeps scores in one SQLite table, reached through the companion database, and answers ranked
 * queries over it. Submit opens a write, creates the table if needed and inserts or updates a
 * single row; the readers prepare a fixed query, bind their arguments and step through the rows.
 * No rank is stored: Top numbers the rows as they arrive, while Find counts the rows ahead of the
 * player. The two agree only as long as their queries order by the same two columns.
 */
#include "game/services/LocalLeaderboard.h"

#include <sqlite3.h>

#include "engine/store/KeyValueStore.h"
#include "game/services/CompanionDatabase.h"

namespace Tessaroo {

namespace {

// The SQL below spells the table name out again, so a change to TABLE has to be repeated in each
// statement; this check sees only the constant.
static_assert(LocalLeaderboard::TABLE.starts_with(engine::KeyValueStore::COMPANION_TABLE_PREFIX),
              "the store refuses a file with tables that are not its companions'");

// The SQL texts are fixed; values only ever come in through the bindings.
constexpr const char* CREATE_SQL =
    "CREATE TABLE IF NOT EXISTS store_leaderboard ("
    "board TEXT NOT NULL, player TEXT NOT NULL, name TEXT NOT NULL, "
    "score INTEGER NOT NULL, reached INTEGER NOT NULL, PRIMARY KEY (board, player))";
// `reached` orders equal scores: a new best takes the next number.
constexpr const char* SUBMIT_SQL =
    "INSERT INTO store_leaderboard (board, player, name, score, reached) "
    "VALUES (?1, ?2, ?3, ?4, (SELECT coalesce(max(reached), 0) + 1 FROM store_leaderboard)) "
    "ON CONFLICT (board, player) DO UPDATE SET name = excluded.name, "
    "reached = CASE WHEN excluded.score > score THEN excluded.reached ELSE reached END, "
    "score = max(score, excluded.score)";
constexpr const char* TOP_SQL =
    "SELECT player, name, score FROM store_leaderboard WHERE board = ?1 "
    "ORDER BY score DESC, reached ASC LIMIT ?2";
// The subquery counts the players ahead. With scores 90, 70 and 70 reached as numbers 1, 2 and 5,
// the last player has two rows ahead.
constexpr const char* FIND_SQL =
    "SELECT me.name, me.score, (SELECT count(*) FROM store_leaderboard AS other "
    "WHERE other.board = me.board AND (other.score > me.score OR "
    "(other.score = me.score AND other.reached < me.reached))) "
    "FROM store_leaderboard AS me WHERE me.board = ?1 AND me.player = ?2";
constexpr const char* BOARDS_SQL = "SELECT DISTINCT board FROM store_leaderboard ORDER BY board";

}  // namespace

LocalLeaderboard::LocalLeaderboard(engine::KeyValueStore& store) : _db(store) {}

LocalLeaderboard::~LocalLeaderboard() = default;

sqlite3* LocalLeaderboard::Database() const {
    return _db.Connection();
}

bool LocalLeaderboard::Submit(std::string_view boardId, std::string_view playerId,
                              std::string_view playerName, std::int64_t score) {
    sqlite3* db = Database();
    if (!db) return false;
    // On the store's file the row goes into the transaction its flush commits.
    if (!_db.BeginWrite()) return false;
    // SQLite resolves table names while preparing, so the table has to exist before the insert
    // below is prepared.
    if (!_db.Execute(CREATE_SQL)) return false;
    // On a conflict, plain `score` is the stored value and `excluded.score` the new one. With 50
    // stored, submitting 40 or 50 changes only the name, while 70 replaces the score and takes a
    // number one above the highest in the whole table, not just this board.
    SqlStatement submit(db, SUBMIT_SQL);
    if (!submit) return false;
    submit.BindText(1, boardId);
    submit.BindText(2, playerId);
    submit.BindText(3, playerName);
    submit.BindInt(4, score);
    // An insert yields no rows, so success is SQLITE_DONE rather than SQLITE_ROW.
    return submit.Step() == SQLITE_DONE;
}

std::vector<LeaderboardEntry> LocalLeaderboard::Top(std::string_view boardId, int count) const {
    std::vector<LeaderboardEntry> entries;
    // SQLite reads a negative LIMIT as no limit, so such a count must not reach the query.
    if (count <= 0) return entries;
    // A board nobody wrote yet has no table: the prepare fails and the list is empty.
    SqlStatement top(Database(), TOP_SQL);
    if (!top) return entries;
    top.BindText(1, boardId);
    top.BindInt(2, count);
    while (top.Step() == SQLITE_ROW) {
        // The size is read before the row is added: the first row gets 0 + 1 = 1. Equal scores
        // still get different, consecutive ranks.
        entries.push_back(
            {static_cast<int>(entries.size()) + 1, top.Text(0), top.Text(1), top.Int(2)});
    }
    return entries;
}

std::optional<LeaderboardEntry> LocalLeaderboard::Find(std::string_view boardId,
                                                       std::string_view playerId) const {
    SqlStatement find(Database(), FIND_SQL);
    // A missing table and a player without a score on this board both come back as no entry.
    if (!find) return std::nullopt;
    find.BindText(1, boardId);
    find.BindText(2, playerId);
    if (find.Step() != SQLITE_ROW) return std::nullopt;
    return LeaderboardEntry{static_cast<int>(find.Int(2)) + 1, std::string(playerId), find.Text(0),
                            find.Int(1)};
}

std::vector<std::string> LocalLeaderboard::Boards() const {
    std::vector<std::string> boards;
    SqlStatement all(Database(), BOARDS_SQL);
    if (!all) return boards;
    while (all.Step() == SQLITE_ROW) boards.push_back(all.Text(0));
    return boards;
}

}  // namespace Tessaroo
