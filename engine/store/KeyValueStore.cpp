/*
 * Keeps integers and texts in a map and, while a file is open, mirrors the changes into one SQLite
 * table. Reads are answered from _values alone; a setter or delete changes the map first, then
 * runs the matching statement inside a transaction that the first write opens and Commit ends.
 * Once a write fails, writeFailed stops further file writes, and the next Commit clears the table
 * and writes the whole map again. Flush follows the commit with a checkpoint of the log.
 */
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <exception>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {

namespace {

// The kind numbers are stored in the file: changing them would make Open misread or skip the
// values of existing files.
constexpr int KIND_INT = 0;
constexpr int KIND_TEXT = 1;
// How long a statement waits for another connection's lock before it fails as busy.
constexpr int BUSY_TIMEOUT_MS = 2000;

[[noreturn]] void Throw(const std::filesystem::path& file, const std::string& reason,
                        bool unreadable = false) {
    throw StoreError(file.string() + ": " + reason, unreadable);
}

// What SQLite answers for a file whose bytes are not a usable database.
bool UnreadableCode(sqlite3* handle) {
    // The low byte is the primary result code, so extended codes match too: 267 (a form of
    // SQLITE_CORRUPT) & 0xff = 11, SQLITE_CORRUPT itself.
    const int code = sqlite3_errcode(handle) & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// sqlite3_bind_text reads a null pointer as SQL NULL, even with length 0.
const char* TextOf(std::string_view text) {
    return text.data() ? text.data() : "";
}

std::string TextColumn(sqlite3_stmt* statement, int column) {
    // The text is asked for before its size, since the conversion to text may change the byte
    // count. Passing the size on keeps zero bytes inside a text.
    const auto* text = sqlite3_column_text(statement, column);
    const int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), bytes) : std::string();
}

// The journal mode SQLite settled on, which may not be the one asked for.
std::string JournalMode(sqlite3* handle, const char* wanted) {
    sqlite3_stmt* statement = nullptr;
    const std::string sql = std::string("PRAGMA journal_mode = ") + wanted;
    // The empty answer on failure equals no journal mode, so both comparisons in Open treat it as
    // a refusal.
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return "";
    std::string mode = sqlite3_step(statement) == SQLITE_ROW ? TextColumn(statement, 0) : "";
    sqlite3_finalize(statement);
    return mode;
}

}  // namespace

// Owns the connection and its three lasting statements. Begin, Put and Run report failure as false
// rather than throwing; the callers turn that into NoteFailure or, in Commit, an exception.
struct KeyValueStore::Database {
    sqlite3* handle = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
    bool inTransaction = false;
    // Write-ahead log: a commit is an append, cheap enough for every move;
    // the log reaches permanent storage at a flush.
    bool writeAheadLog = false;
    // Commits since the last flush that may still sit in the system's cache.
    bool unsynced = false;
    // A write did not reach the file; the next flush rewrites it from memory.
    bool writeFailed = false;
    // The message of the first failed write, which Commit quotes if the rewrite fails as well.
    std::string failure;

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() {
        // Statements go before the connection, because sqlite3_close refuses to close while one is
        // left. Finalizing null does nothing, so a Database that Open gave up on halfway can be
        // destroyed too.
        sqlite3_finalize(put);
        sqlite3_finalize(remove);
        sqlite3_finalize(clear);
        // An open transaction is rolled back: only flushed writes count.
        sqlite3_close(handle);
    }

    std::string Message() const { return sqlite3_errmsg(handle); }

    bool Exec(const char* sql) {
        return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // The caller must finalize the statement, unless it is stored in put, remove or clear, which
    // the destructor handles.
    sqlite3_stmt* Prepare(const char* sql, const std::filesystem::path& file) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) != SQLITE_OK) {
            Throw(file, "not a store file (" + Message() + ")");
        }
        return statement;
    }

    // Runs a bound statement once and makes it ready for the next use.
    bool Run(sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        // The bindings point into the caller's memory, so none may outlast this call.
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    }

    bool Begin() {
        if (inTransaction) return true;
        // IMMEDIATE takes the write lock now, so a conflict with another writer shows here and not
        // at a later statement.
        if (!Exec("BEGIN IMMEDIATE")) return false;
        inTransaction = true;
        return true;
    }

    bool Put(std::string_view key, const Value& value) {
        // SQLITE_STATIC makes no copy: key and value must stay alive until Run has finished.
        sqlite3_bind_text(put, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(put, 2, KIND_INT);
            sqlite3_bind_int(put, 3, *number);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_int(put, 2, KIND_TEXT);
            sqlite3_bind_text(put, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        return Run(put);
    }

    void NoteFailure() {
        // Later failures are often only a consequence of the first, so its message is the one
        // kept.
        if (!writeFailed) failure = Message();
        writeFailed = true;
    }

    void RollBack() {
        // Some errors make SQLite roll back by itself; autocommit is then on again and a ROLLBACK
        // would only fail.
        if (!sqlite3_get_autocommit(handle)) Exec("ROLLBACK");
        inTransaction = false;
    }
};

KeyValueStore::KeyValueStore() = default;

KeyValueStore::~KeyValueStore() {
    try {
        Close();
    } catch (...) {
        // Nothing left to tell: the last flushed state is on disk.
    }
}

void KeyValueStore::Open(const std::filesystem::path& file) {
    if (IsOpen()) Close();
    // Writes made after a Close count as well, since no file is open then either.
    if (_memoryWrites) {
        Throw(file, "values were written before the store was opened and would be lost");
    }
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) Throw(file, "cannot create its folder (" + ec.message() + ")");
    }

    // Held locally until everything has succeeded: each throw below destroys it and so closes the
    // connection.
    auto db = std::make_unique<Database>();
    const int rc = sqlite3_open_v2(file.c_str(), &db->handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Throw(file, std::string("cannot open (") +
                        (db->handle ? db->Message() : sqlite3_errstr(rc)) + ")");
    }
    sqlite3_busy_timeout(db->handle, BUSY_TIMEOUT_MS);

    // Read-only checks first: a file that fails them must stay as it is.
    {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db->handle, "PRAGMA quick_check", -1, &check, nullptr) !=
            SQLITE_OK) {
            Throw(file, "not a usable database (" + db->Message() + ")",
                  UnreadableCode(db->handle));
        }
        const int step = sqlite3_step(check);
        // A step that failed because the file is busy or locked leaves this false, so the error
        // does not call the file unreadable.
        const bool unreadable = step != SQLITE_ROW && UnreadableCode(db->handle);
        const std::string verdict = step == SQLITE_ROW ? TextColumn(check, 0) : db->Message();
        sqlite3_finalize(check);
        if (step != SQLITE_ROW) Throw(file, "not a usable database (" + verdict + ")", unreadable);
        if (verdict != "ok") Throw(file, "the database is damaged (" + verdict + ")", true);
    }
    {
        // Counts the tables that are neither store nor a companion's. Comparing with substr takes
        // the underscore literally, where LIKE would match any character: store_runs passes, while
        // stores counts as foreign.
        sqlite3_stmt* tables = db->Prepare(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name <> 'store' "
            "AND substr(name, 1, length(?1)) <> ?1",
            file);
        sqlite3_bind_text(tables, 1, COMPANION_TABLE_PREFIX.data(),
                          static_cast<int>(COMPANION_TABLE_PREFIX.size()), SQLITE_STATIC);
        const bool foreign = sqlite3_step(tables) == SQLITE_ROW && sqlite3_column_int(tables, 0);
        sqlite3_finalize(tables);
        if (foreign) Throw(file, "not a store file (it holds other tables)", true);
    }

    // A file system without the shared memory the log needs keeps the
    // rollback journal, where every commit is synced (slower, as durable).
    db->writeAheadLog = JournalMode(db->handle, "WAL") == "wal";
    if (!db->writeAheadLog && JournalMode(db->handle, "DELETE") != "delete") {
        Throw(file, "cannot prepare the store (" + db->Message() + ")");
    }
    // The synchronous setting belongs to the connection, not the file, so it is set at every open.
    // The value column has no declared type, so integers and texts are stored as they are bound.
    if (!db->Exec(db->writeAheadLog ? "PRAGMA synchronous = NORMAL"
                                    : "PRAGMA synchronous = FULL") ||
        !db->Exec("CREATE TABLE IF NOT EXISTS store ("
                  "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL)")) {
        Throw(file, "cannot prepare the store (" + db->Message() + ")");
    }

    std::map<std::string, Value, std::less<>> loaded;
    sqlite3_stmt* read = db->Prepare("SELECT key, kind, value FROM store", file);
    int step;
    // The last answer is kept for the check after the loop, which tells the end of the rows from a
    // read error. Rows of an unknown kind are passed over.
    while ((step = sqlite3_step(read)) == SQLITE_ROW) {
        std::string key = TextColumn(read, 0);
        const int kind = sqlite3_column_int(read, 1);
        if (kind == KIND_INT) {
            // Read as 64 bits so that the range check can work: cut to 32 bits, 2147483648 would
            // arrive as -2147483648.
            const std::int64_t number = sqlite3_column_int64(read, 2);
            // A row no build of ours writes is skipped rather than truncated.
            if (number < std::numeric_limits<std::int32_t>::min() ||
                number > std::numeric_limits<std::int32_t>::max()) {
                continue;
            }
            loaded.emplace(std::move(key), static_cast<std::int32_t>(number));
        } else if (kind == KIND_TEXT) {
            loaded.emplace(std::move(key), TextColumn(read, 2));
        }
    }
    sqlite3_finalize(read);
    if (step != SQLITE_DONE) Throw(file, "cannot read the values (" + db->Message() + ")");

    // Prepared only now because the table must exist before a statement can name it.
    db->put =
        db->Prepare("INSERT OR REPLACE INTO store (key, kind, value) VALUES (?1, ?2, ?3)", file);
    db->remove = db->Prepare("DELETE FROM store WHERE key = ?1", file);
    db->clear = db->Prepare("DELETE FROM store", file);

    // Members change only after every check and read has passed; a throw above leaves _values as
    // it was and the store closed.
    _values = std::move(loaded);
    _db = std::move(db);
    _file = file;
}

bool KeyValueStore::IsOpen() const {
    return _db != nullptr;
}

void KeyValueStore::Close() {
    if (!_db) return;
    std::exception_ptr failure;
    try {
        Flush();
    } catch (...) {
        failure = std::current_exception();
    }
    // The connection ends before the error is passed on, so the store counts as closed even when
    // the flush failed.
    _db.reset();
    if (failure) std::rethrow_exception(failure);
}

void KeyValueStore::Abandon() {
    _db.reset();  // the open transaction is rolled back as the handle closes
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    auto it = _values.find(key);
    if (it == _values.end()) it = _values.emplace(std::string(key), value).first;
    // The assignment may also change the kind: a key that held a text holds an integer from here
    // on.
    it->second = value;
    WriteValue(key, it->second);
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const auto* number = std::get_if<std::int32_t>(&it->second);
    return number ? *number : defaultValue;
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    auto it = _values.find(key);
    if (it == _values.end()) it = _values.emplace(std::string(key), std::string()).first;
    it->second = std::string(value);
    WriteValue(key, it->second);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return std::string(defaultValue);
    const auto* text = std::get_if<std::string>(&it->second);
    return text ? *text : std::string(defaultValue);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return _values.contains(key);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    const auto it = _values.find(key);
    // A missing key opens no transaction, so the next Commit has nothing to write for it.
    if (it == _values.end()) return;
    _values.erase(it);
    WriteDelete(key);
}

void KeyValueStore::DeleteAll() {
    _values.clear();
    NoteMemoryWrite();
    if (!_db || _db->writeFailed) return;
    // The rows go in the same open transaction as other writes, so the file keeps them until the
    // next commit.
    if (!_db->Begin() || !_db->Run(_db->clear)) _db->NoteFailure();
}

void KeyValueStore::Commit() {
    if (!_db) return;
    Database& db = *_db;
    if (db.writeFailed) {
        // The transaction may be half applied or gone: rewrite it all.
        db.RollBack();
        bool ok = db.Begin() && db.Run(db.clear);
        // Stops at the first failed row; the transaction is then rolled back and writeFailed stays
        // set, so the next Commit tries the whole rewrite again.
        for (auto it = _values.begin(); ok && it != _values.end(); ++it) {
            ok = db.Put(it->first, it->second);
        }
        if (ok && db.Exec("COMMIT")) {
            db.inTransaction = false;
            db.writeFailed = false;
            db.unsynced = db.writeAheadLog;
            ++_commits;
            return;
        }
        // Built before the rollback, which would replace SQLite's last error message.
        const std::string reason = "cannot save (" + db.failure + "; then " + db.Message() + ")";
        db.RollBack();
        Fail(reason);
    }
    // Without a write since the last commit the counter stays put: three SetInt calls and two
    // Commit calls add 1 to _commits, not 2.
    if (!db.inTransaction) return;
    if (db.Exec("COMMIT")) {
        db.inTransaction = false;
        db.unsynced = db.writeAheadLog;
        ++_commits;
        return;
    }
    const std::string reason = "cannot save (" + db.Message() + ")";
    // If the transaction is still open, as after a busy COMMIT, inTransaction stays true and the
    // next Commit simply tries again.
    if (sqlite3_get_autocommit(db.handle)) {
        // SQLite rolled the transaction back: memory still has every value.
        db.inTransaction = false;
        db.writeFailed = true;
        db.failure = reason;
    }
    Fail(reason);
}

void KeyValueStore::Flush() {
    Commit();
    if (!_db || !_db->unsynced) return;
    // The checkpoint syncs the log, copies it into the file and syncs that.
    // A reader of the file (another process) may hold part of the log back:
    // what was synced stays synced and the rest waits for the next flush.
    const int rc = sqlite3_wal_checkpoint_v2(_db->handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                             nullptr, nullptr);
    // A busy checkpoint is no error: unsynced stays true, so the next Flush tries again even
    // without new writes.
    if (rc == SQLITE_OK) {
        _db->unsynced = false;
    } else if (rc != SQLITE_BUSY) {
        Fail("cannot save (" + _db->Message() + ")");
    }
}

sqlite3* KeyValueStore::Connection() const {
    return _db ? _db->handle : nullptr;
}

bool KeyValueStore::BeginWrite() {
    if (!_db || _db->writeFailed) return false;
    if (_db->Begin()) return true;
    // Counts as a failed write, so the next Commit takes the rewrite path.
    _db->NoteFailure();
    return false;
}

void KeyValueStore::WriteValue(std::string_view key, const Value& value) {
    NoteMemoryWrite();
    // Skipping the file loses nothing here: the callers have already updated _values, from which
    // the rewrite is made.
    if (!_db || _db->writeFailed) return;
    if (!_db->Begin() || !_db->Put(key, value)) _db->NoteFailure();
}

void KeyValueStore::WriteDelete(std::string_view key) {
    NoteMemoryWrite();
    if (!_db || _db->writeFailed) return;
    if (!_db->Begin()) {
        _db->NoteFailure();
        return;
    }
    sqlite3_bind_text(_db->remove, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    if (!_db->Run(_db->remove)) _db->NoteFailure();
}

// Lets Open refuse to replace values that exist only in memory: a SetInt before Open makes that
// Open throw.
void KeyValueStore::NoteMemoryWrite() {
    if (!_db) _memoryWrites = true;
}

void KeyValueStore::Fail(const std::string& reason) const {
    Throw(_file, reason);
}

}  // namespace engine
