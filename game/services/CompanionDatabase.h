#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {
class KeyValueStore;
}

namespace Tessaroo {

// The connection a `store_*` table lives on: the key-value store's file, so
// its flush commits the table's rows with the player's values, or a private
// in-memory database while no store file is open (tests).
class CompanionDatabase {
public:
    explicit CompanionDatabase(engine::KeyValueStore& store) : _store(store) {}
    ~CompanionDatabase();
    CompanionDatabase(const CompanionDatabase&) = delete;
    CompanionDatabase& operator=(const CompanionDatabase&) = delete;

    // Null when not even a memory database could be made.
    sqlite3* Connection() const;
    // On the store's file, joins the transaction its flush commits; false
    // when the store cannot take a companion's write now.
    bool BeginWrite();
    // Runs fixed SQL (a CREATE TABLE); false on an error.
    bool Execute(const char* sql);
    engine::KeyValueStore& Store() const { return _store; }

private:
    engine::KeyValueStore& _store;
    mutable sqlite3* _memory = nullptr;
};

// One prepared statement, finalized on every path: the store cannot close
// its connection while a statement on it is alive. Values only ever come in
// through the bindings.
class SqlStatement {
public:
    SqlStatement(sqlite3* db, const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    explicit operator bool() const { return _statement != nullptr; }

    void BindText(int index, std::string_view text);
    void BindInt(int index, std::int64_t value);
    int Step();

    std::string Text(int column) const;
    std::int64_t Int(int column) const;

private:
    sqlite3_stmt* _statement = nullptr;
};

}  // namespace Tessaroo
