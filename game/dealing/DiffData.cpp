/*
 * Turns the difficulty JSON into a DiffData value: Load reads the file, then hands the tree and
 * its path to Parse, which copies three numbers and the list of grades. Whatever the JSON library
 * throws there comes out as a DataError.
 */
#include "game/dealing/DiffData.h"

#include <nlohmann/json.hpp>
#include <string>

#include "game/util/DataError.h"
#include "game/util/JsonNumbers.h"
#include "game/util/TextFile.h"

namespace Tessaroo {

DiffData DiffData::Parse(const nlohmann::json& root, std::string_view source) {
    DiffData data;
    // Tracks the place being read for the catch below, so a bad third grade is reported at
    // blockGradeConfig[2] rather than at root.
    std::string where = "root";
    try {
        JsonNumbers::Get(root, "baseScore", data.baseScore);
        JsonNumbers::Get(root, "increaseScore", data.increaseScore);
        JsonNumbers::Get(root, "baseBlock", data.baseBlock);
        const nlohmann::json& grades = root.at("blockGradeConfig");
        if (!grades.is_array()) throw DataError(source, "\"blockGradeConfig\" is not an array");
        for (std::size_t i = 0; i < grades.size(); ++i) {
            where = "blockGradeConfig[" + std::to_string(i) + "]";
            data.blockGradeConfig.push_back(grades[i].get<DiffItem>());
        }
    } catch (const nlohmann::json::exception& e) {
        throw DataError(source, where + ": " + e.what());
    }
    return data;
}

DiffData DiffData::Load(const std::filesystem::path& resourceDir) {
    const std::filesystem::path path = resourceDir / (std::string(RESOURCE_NAME) + ".json");
    return Parse(TextFile::ReadJson(path), path.string());
}

}  // namespace Tessaroo
