/*
 * Loads the wood-shade table and looks up its rows. Both Load overloads rely on Parse, so a file
 * and a packed resource pass the same shape check. Instance keeps one table per app inside an app
 * extension, while Problems lists questionable rows without rejecting the table.
 */
#include "game/board/WoodShaderConfig.h"

#include <set>
#include <string>

#include "engine/core/App.h"
#include "game/board/ResourceData.h"
#include "game/util/DataError.h"
#include "game/util/EverJson.h"
#include "game/util/TextFile.h"

namespace Tessaroo {

namespace {

// Made by the app on first use, filled as it is made.
struct LoadedShaderConfig {
    // Loading happens in the constructor, so a holder with an unfilled table cannot exist.
    explicit LoadedShaderConfig(engine::App& app)
        : config(WoodShaderConfig::Load(app.GetResources())) {}
    WoodShaderConfig config;
};

}  // namespace

WoodShaderConfig WoodShaderConfig::Parse(const nlohmann::json& root, std::string_view source) {
    // Only the outer shape is checked here; negative lengths and repeated types pass and are left
    // to Problems.
    if (!root.is_object() || !root.contains("shaderdata")) {
        throw DataError(source, "missing \"shaderdata\"");
    }
    WoodShaderConfig config;
    EverJson::LoadParsedToList(config._shaders, root.at("shaderdata"), source);
    return config;
}

WoodShaderConfig WoodShaderConfig::Load(const std::filesystem::path& resourceDir) {
    const std::filesystem::path path = resourceDir / (std::string(RESOURCE_NAME) + ".json");
    return Parse(TextFile::ReadJson(path), path.string());
}

WoodShaderConfig WoodShaderConfig::Load(engine::Resources& resources) {
    return ResourceData::Read(resources, RESOURCE_NAME, Parse);
}

const WoodShaderConfig& WoodShaderConfig::Instance(engine::App& app) {
    return app.Extension<LoadedShaderConfig>().config;
}

std::vector<std::string> WoodShaderConfig::Problems() const {
    std::vector<std::string> problems;
    if (_shaders.empty()) {
        problems.push_back("no shade rows");
    }
    std::set<int> seen;
    for (std::size_t i = 0; i < _shaders.size(); ++i) {
        const WoodShader& shader = _shaders[i];
        const std::string row =
            "row " + std::to_string(i) + " (type " + std::to_string(shader.type) + ")";
        if (shader.length < 0) {
            problems.push_back(row + " has a negative length");
        }
        // The insert reports false for a type already seen. With two rows of type 4 the second is
        // listed, because GetData stops at the first.
        if (!seen.insert(shader.type).second) {
            problems.push_back(row + " repeats its type; only the first row is read");
        }
    }
    return problems;
}

// A linear search by type, not by position in the list; an unknown type gives an empty result.
std::optional<WoodShader> WoodShaderConfig::GetData(int index) const {
    for (const WoodShader& shader : _shaders) {
        if (shader.type == index) {
            return shader;
        }
    }
    return std::nullopt;
}

}  // namespace Tessaroo
