#include "game/board/WoodShader.h"

#include <nlohmann/json.hpp>

namespace Tessaroo {

void from_json(const nlohmann::json& json, WoodShader& shader) {
    json.at("type").get_to(shader.type);
    json.at("length").get_to(shader.length);
    json.at("pos").get_to(shader.pos);
}

}  // namespace Tessaroo
