#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

// The store file cannot be opened, is not a store, or a write failed. The
// message names the file.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& message, bool unreadable = false)
        : std::runtime_error(message), _unreadable(unreadable) {}
    // The file is there but is no store of ours: not a database, damaged, or
    // holding other tables. A busy, locked or unreachable file is not.
    bool Unreadable() const { return _unreadable; }

private:
    bool _unreadable;
};

// Persistent 32-bit integers and texts by key, on one SQLite file. Writes are
// visible at once and reach the file at Commit() or Flush(): a killed process
// loses at most what was written since the last commit, never the file. Until
// Open() the store lives in memory only (tests). Reading a key as the other
// kind than it was stored answers the default, like a missing key.
//
// Every write goes into one open transaction; a transaction cut short by a
// kill is rolled back at the next open. The file keeps a write-ahead log with
// synchronous=NORMAL: Commit() appends the transaction to the log (tens of
// microseconds: fine after every move), which survives the process being
// killed; Flush() also syncs the log to permanent storage and folds it into
// the file, which survives a power cut too. Where the log cannot be used the
// rollback journal with synchronous=FULL makes every commit a synced one.
class KeyValueStore {
public:
    KeyValueStore();
    ~KeyValueStore();  // flushes, swallowing errors
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens or creates the file (and its folder) and loads every value from
    // it, replacing what memory held. A file that cannot be opened, is not a
    // database, is damaged or holds tables other than its own and its
    // companions' (COMPANION_TABLE_PREFIX) throws StoreError and is left
    // as it was. Writes made while no file was open would be lost by the load,
    // so Open() refuses them with StoreError instead. An open file is closed
    // first.
    void Open(const std::filesystem::path& file);
    bool IsOpen() const;
    const std::filesystem::path& File() const { return _file; }
    // Flushes, then closes; the values stay readable in memory. The file is
    // closed even when the flush throws.
    void Close();
    // Closes without committing: what was written since the last commit never
    // reaches the file. For a program stopping on an error mid-change.
    void Abandon();

    // Writes never throw: a failed disk write is reported by the next Flush(),
    // which then rewrites the file from memory.
    void SetInt(std::string_view key, std::int32_t value);
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Commits every write since the last commit, so a killed process keeps
    // them; cheap enough to call after every move. Throws StoreError.
    void Commit();
    // Commits and syncs to permanent storage (focus loss, quit, the end of a
    // run). Throws StoreError.
    void Flush();
    // Commits that wrote to the file so far; a copy of the file kept elsewhere
    // (the browser's storage) is out of date when this moves.
    std::uint64_t Commits() const { return _commits; }

    // Tables of other parts of the program may live in the same file when
    // their names start with this; any other table marks a foreign file.
    static constexpr std::string_view COMPANION_TABLE_PREFIX = "store_";
    // The open connection, for companion tables; null until Open(). Statements
    // on it must be finalized before Close(), which ends the connection.
    sqlite3* Connection() const;
    // Starts (or joins) the transaction Flush() commits, so a companion's
    // writes reach the disk with the values. False when no file is open or a
    // failed write waits for the next flush, whose rewrite of the values would
    // drop a companion's rows from that transaction.
    bool BeginWrite();

private:
    struct Database;
    using Value = std::variant<std::int32_t, std::string>;

    void WriteValue(std::string_view key, const Value& value);
    void WriteDelete(std::string_view key);
    void NoteMemoryWrite();
    [[noreturn]] void Fail(const std::string& reason) const;

    std::filesystem::path _file;
    std::map<std::string, Value, std::less<>> _values;
    std::unique_ptr<Database> _db;
    bool _memoryWrites = false;  // written while no file was open
    std::uint64_t _commits = 0;
};

}  // namespace engine
