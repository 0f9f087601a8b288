#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/board/WoodShader.h"

namespace engine {
class App;
class Resources;
}  // namespace engine

namespace Tessaroo {

// The "blockShader" wood-shade table: { "shaderdata": [ { "type", "length",
// "pos" } ] }.
class WoodShaderConfig {
public:
    static constexpr std::string_view RESOURCE_NAME = "blockShader";

    // Throws DataError naming `source`.
    static WoodShaderConfig Parse(const nlohmann::json& root, std::string_view source);
    static WoodShaderConfig Load(const std::filesystem::path& resourceDir);
    // The resource as the game reads it; throws engine::ResourceError naming the file.
    static WoodShaderConfig Load(engine::Resources& resources);

    // The app's one table, read the first time it is asked for (the start-up
    // scene asks). A bad file throws engine::ResourceError and nothing is kept.
    static const WoodShaderConfig& Instance(engine::App& app);

    const std::vector<WoodShader>& Shaders() const { return _shaders; }
    // The first row whose type is `index`.
    std::optional<WoodShader> GetData(int index) const;

    // No rows, a negative length, or a second row of a type (never read).
    std::vector<std::string> Problems() const;

private:
    std::vector<WoodShader> _shaders;
};

}  // namespace Tessaroo
