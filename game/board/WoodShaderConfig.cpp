#include "game/board/WoodShaderConfig.h"

#include <string>

#include "game/util/DataError.h"
#include "game/util/EverJson.h"
#include "game/util/TextFile.h"

namespace Tessaroo {

WoodShaderConfig WoodShaderConfig::Parse(const nlohmann::json& root, std::string_view source) {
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

std::optional<WoodShader> WoodShaderConfig::GetData(int index) const {
    for (const WoodShader& shader : _shaders) {
        if (shader.type == index) {
            return shader;
        }
    }
    return std::nullopt;
}

}  // namespace Tessaroo
