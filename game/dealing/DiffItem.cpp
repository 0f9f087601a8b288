/*
 * Fills one grade from its JSON object; the library's get<DiffItem>() finds this function by
 * argument-dependent lookup.
 */
#include "game/dealing/DiffItem.h"

#include <nlohmann/json.hpp>

#include "game/util/JsonNumbers.h"

namespace Tessaroo {

void from_json(const nlohmann::json& json, DiffItem& item) {
    JsonNumbers::Get(json, "blocks", item.blocks);
    JsonNumbers::Get(json, "removes", item.removes);
}

}  // namespace Tessaroo
