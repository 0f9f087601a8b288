/*
 * Turns an SQLite file into text that can be compared. DumpStore opens the file read-only,
 * collects the table names first, then queries the tables one at a time, while EachRow owns each
 * statement from prepare to finalize. If a query fails, the text built so far is dropped, so the
 * caller gets a whole dump or nothing.
 */
#include "engine/store/StoreDump.h"

#include <sqlite3.h>

#include <vector>

namespace engine {

namespace {

// Runs a query, handing each row over; false when it cannot run.
template <class Row>
bool EachRow(sqlite3* db, const std::string& sql, Row&& row) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        // A failed prepare leaves the statement null, and finalizing null does nothing.
        sqlite3_finalize(statement);
        return false;
    }
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    sqlite3_finalize(statement);
    // The loop also ends on an error; only SQLITE_DONE means the rows ran out normally.
    return status == SQLITE_DONE;
}

}  // namespace

std::optional<std::string> DumpStore(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return std::nullopt;
    }
    std::vector<std::string> tables;
    bool read =
        EachRow(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
                [&](sqlite3_stmt* s) {
                    tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
                });
    std::string dump;
    for (const std::string& table : tables) {
        if (!read) break;
        dump += "[" + table + "]\n";
        // Table names come from the file itself; quoted so any name stays one name.
        std::string quoted;
        // An inner quote is doubled, so a"b becomes a""b between the outer quotes.
        for (char ch : table) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        read = EachRow(db, "SELECT * FROM \"" + quoted + "\" ORDER BY 1", [&](sqlite3_stmt* s) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const unsigned char* text = sqlite3_column_text(s, c);
                if (c) dump += '|';
                // A NULL column gives a null pointer and leaves its place between the bars empty.
                if (text) dump += reinterpret_cast<const char*>(text);
            }
            dump += '\n';
        });
    }
    sqlite3_close(db);
    if (!read) return std::nullopt;
    return dump;
}

}  // namespace engine
