#pragma once

#include <string_view>

#include "game/services/CompanionDatabase.h"

namespace engine {
class KeyValueStore;
}

namespace Tessaroo {

// The transactions the game has granted, in a table of the key-value store's
// file: a row written in the same transaction as the grant's values and
// committed by the same flush, so after any kill either both are on disk or
// neither is. Every value reaches SQL as a bound parameter.
class PurchaseRecord {
public:
    static constexpr std::string_view TABLE = "store_purchases";

    explicit PurchaseRecord(engine::KeyValueStore& store) : _db(store) {}

    bool Has(std::string_view transactionId) const;
    // Joins the store's open transaction and adds the row; false when the
    // store cannot take it now or the row exists.
    bool Add(std::string_view transactionId, std::string_view productId);
    int Count() const;

private:
    mutable CompanionDatabase _db;
};

}  // namespace Tessaroo
