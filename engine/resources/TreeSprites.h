#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// The sprites the Images of a prefab or scene tree name, in tree order, each
// once: what drawing the tree will load. Prefabs the tree builds from are not
// followed; anything malformed is skipped (building the tree reports it).
std::vector<std::string> TreeSprites(const nlohmann::json& tree);

}  // namespace engine
