/*
 * Records granted transactions in a SQLite table and tells whether a given one is there. Add joins
 * the store's write, creates the table if needed and inserts the row. Has and Count read through
 * the companion database's connection and take a failed prepare as an empty record.
 */
#include "game/services/PurchaseRecord.h"

#include <sqlite3.h>

#include "engine/store/KeyValueStore.h"

namespace Tessaroo {

namespace {

static_assert(PurchaseRecord::TABLE.starts_with(engine::KeyValueStore::COMPANION_TABLE_PREFIX),
              "the store refuses a file with tables that are not its companions'");

constexpr const char* CREATE_SQL =
    "CREATE TABLE IF NOT EXISTS store_purchases ("
    "transaction_id TEXT PRIMARY KEY NOT NULL, product TEXT NOT NULL)";
constexpr const char* HAS_SQL = "SELECT 1 FROM store_purchases WHERE transaction_id = ?1";
constexpr const char* ADD_SQL =
    "INSERT INTO store_purchases (transaction_id, product) VALUES (?1, ?2)";
constexpr const char* COUNT_SQL = "SELECT count(*) FROM store_purchases";

}  // namespace

bool PurchaseRecord::Has(std::string_view transactionId) const {
    // No table yet: the prepare fails and nothing was granted.
    SqlStatement has(_db.Connection(), HAS_SQL);
    if (!has) return false;
    has.BindText(1, transactionId);
    return has.Step() == SQLITE_ROW;
}

bool PurchaseRecord::Add(std::string_view transactionId, std::string_view productId) {
    // The order matters: the write is begun first, so creating the table belongs to it, and the
    // table must exist before the insert is prepared.
    if (!_db.BeginWrite() || !_db.Execute(CREATE_SQL)) return false;
    SqlStatement add(_db.Connection(), ADD_SQL);
    if (!add) return false;
    add.BindText(1, transactionId);
    add.BindText(2, productId);
    // The insert has no conflict clause, so a repeated identifier breaks the primary key, the step
    // is not SQLITE_DONE, and the first row keeps its product.
    return add.Step() == SQLITE_DONE;
}

int PurchaseRecord::Count() const {
    SqlStatement count(_db.Connection(), COUNT_SQL);
    if (!count || count.Step() != SQLITE_ROW) return 0;
    return static_cast<int>(count.Int(0));
}

}  // namespace Tessaroo
