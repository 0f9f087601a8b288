/*
 * Fills one shade row from JSON through the from_json hook that nlohmann finds by argument type.
 */
#include "game/board/WoodShader.h"

#include <nlohmann/json.hpp>

#include "game/util/JsonNumbers.h"

namespace Tessaroo {

void from_json(const nlohmann::json& json, WoodShader& shader) {
    JsonNumbers::Get(json, "type", shader.type);
    JsonNumbers::Get(json, "length", shader.length);
    JsonNumbers::Get(json, "pos", shader.pos);
}

}  // namespace Tessaroo
