// The store's decoding of stored values. The input is either a whole file
// (a damaged or foreign one: refused with a StoreError, left alone) or, after
// a first byte 'R', rows a hand edit or another build might have written:
// any key, any kind number, any SQL value. Opening must answer every key as
// an int or a text of the 32-bit range, or refuse the file.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// Rows from the bytes: key length, key, kind, value type, value bytes.
void WriteRows(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; CREATE TABLE store (key "
                 "TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO store VALUES (?1, ?2, ?3)", -1, &put, nullptr);
    std::size_t at = 0;
    auto take = [&](std::size_t n) {
        const std::size_t got = std::min(n, size - at);
        at += got;
        return got;
    };
    while (at + 3 <= size) {
        const std::size_t keyLength = take(1) ? data[at - 1] % 16 : 0;
        const std::size_t keyAt = at;
        const std::size_t keyGot = take(keyLength);
        const int kind = take(1) ? static_cast<std::int8_t>(data[at - 1]) % 4 : 0;
        const int type = take(1) ? data[at - 1] % 5 : 0;
        sqlite3_bind_text(put, 1, reinterpret_cast<const char*>(data + keyAt),
                          static_cast<int>(keyGot), SQLITE_TRANSIENT);
        sqlite3_bind_int(put, 2, kind);
        std::int64_t number = 0;
        const std::size_t valueAt = at;
        const std::size_t got = take(type == 0 ? 8 : data[at - 1] % 32);
        std::memcpy(&number, data + valueAt, std::min<std::size_t>(got, 8));
        switch (type) {
            case 0:
                sqlite3_bind_int64(put, 3, number);
                break;
            case 1:
                sqlite3_bind_text(put, 3, reinterpret_cast<const char*>(data + valueAt),
                                  static_cast<int>(got), SQLITE_TRANSIENT);
                break;
            case 2:
                sqlite3_bind_double(put, 3, static_cast<double>(number) * 1e300);
                break;
            case 3:
                sqlite3_bind_blob(put, 3, data + valueAt, static_cast<int>(got), SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_null(put, 3);
        }
        sqlite3_step(put);
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = [] {
        const fs::path made =
            fs::temp_directory_path() / ("tessaroo-fuzz-store-" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    const fs::path file = dir / "tessaroo.db";
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        fs::remove(file.string() + suffix, ignored);
    }
    if (size > 0 && data[0] == 'R') {
        WriteRows(file, data + 1, size - 1);
    } else {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::KeyValueStore store;
    try {
        store.Open(file);
    } catch (const engine::StoreError&) {
        return 0;
    }
    for (const char* key : {"Gold", "ClassicBestScore", "LastBoardInfo", "", "k"}) {
        store.GetInt(key, 7);
        store.GetString(key, "default");
    }
    store.SetInt("after", 1);
    try {
        store.Commit();  // a flush would sync the disk for every input
    } catch (const engine::StoreError&) {
    }
    store.Abandon();
    return 0;
}
