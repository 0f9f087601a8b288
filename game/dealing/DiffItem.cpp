#include "game/dealing/DiffItem.h"

#include <nlohmann/json.hpp>

namespace Tessaroo {

void from_json(const nlohmann::json& json, DiffItem& item) {
    json.at("blocks").get_to(item.blocks);
    json.at("removes").get_to(item.removes);
}

}  // namespace Tessaroo
