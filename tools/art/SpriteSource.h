#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "SpritePlan.h"

namespace Tessaroo::Art {

// Reads the editable sprite list: {"palette": {"name": "#colour"},
// "sprites": [{"name", "size": [w, h], "kind", ...parameters, "layers",
// "grade", "like": "another sprite"}]}. "like" starts from another entry
// and overrides its fields; "$name" anywhere stands for a palette colour.
class SpriteSource {
public:
    // Throws ArtError naming the file and the sprite.
    static std::vector<SpritePlan> Load(const std::filesystem::path& file);
    static std::vector<SpritePlan> Parse(const nlohmann::json& document, const std::string& where);
};

}  // namespace Tessaroo::Art
