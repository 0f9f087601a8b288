#include "game/services/CompanionDatabase.h"

#include <sqlite3.h>

#include "engine/store/KeyValueStore.h"

namespace Tessaroo {

CompanionDatabase::~CompanionDatabase() {
    sqlite3_close(_memory);
}

sqlite3* CompanionDatabase::Connection() const {
    if (sqlite3* file = _store.Connection()) return file;
    if (!_memory && sqlite3_open(":memory:", &_memory) != SQLITE_OK) {
        sqlite3_close(_memory);
        _memory = nullptr;
    }
    return _memory;
}

bool CompanionDatabase::BeginWrite() {
    return !_store.IsOpen() || _store.BeginWrite();
}

bool CompanionDatabase::Execute(const char* sql) {
    sqlite3* db = Connection();
    return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqlStatement::SqlStatement(sqlite3* db, const char* sql) {
    if (db) sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr);
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(_statement);
}

void SqlStatement::BindText(int index, std::string_view text) {
    // A null pointer would bind SQL NULL, even with length 0.
    sqlite3_bind_text(_statement, index, text.data() ? text.data() : "",
                      static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqlStatement::BindInt(int index, std::int64_t value) {
    sqlite3_bind_int64(_statement, index, value);
}

int SqlStatement::Step() {
    return sqlite3_step(_statement);
}

std::string SqlStatement::Text(int column) const {
    const auto* text = sqlite3_column_text(_statement, column);
    const int bytes = sqlite3_column_bytes(_statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), bytes) : std::string();
}

std::int64_t SqlStatement::Int(int column) const {
    return sqlite3_column_int64(_statement, column);
}

}  // namespace Tessaroo
