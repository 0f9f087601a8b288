#include "game/dealing/DiffData.h"

#include <nlohmann/json.hpp>
#include <string>

#include "game/util/DataError.h"
#include "game/util/TextFile.h"

namespace Tessaroo {

DiffData DiffData::Parse(const nlohmann::json& root, std::string_view source) {
    DiffData data;
    try {
        root.at("baseScore").get_to(data.baseScore);
        root.at("increaseScore").get_to(data.increaseScore);
        root.at("baseBlock").get_to(data.baseBlock);
        root.at("blockGradeConfig").get_to(data.blockGradeConfig);
    } catch (const nlohmann::json::exception& e) {
        throw DataError(source, e.what());
    }
    return data;
}

DiffData DiffData::Load(const std::filesystem::path& resourceDir) {
    const std::filesystem::path path = resourceDir / (std::string(RESOURCE_NAME) + ".json");
    return Parse(TextFile::ReadJson(path), path.string());
}

}  // namespace Tessaroo
