#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/board/WoodShader.h"

namespace Tessaroo {

// The "blockShader" wood-shade table: { "shaderdata": [ { "type", "length",
// "pos" } ] }.
class WoodShaderConfig {
public:
    static constexpr std::string_view RESOURCE_NAME = "blockShader";

    // Throws DataError naming `source`.
    static WoodShaderConfig Parse(const nlohmann::json& root, std::string_view source);
    static WoodShaderConfig Load(const std::filesystem::path& resourceDir);

    const std::vector<WoodShader>& Shaders() const { return _shaders; }
    // The first row whose type is `index`.
    std::optional<WoodShader> GetData(int index) const;

private:
    std::vector<WoodShader> _shaders;
};

}  // namespace Tessaroo
