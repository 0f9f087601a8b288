#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/dealing/DiffItem.h"

namespace Tessaroo {

// The "DifficultyConfig" resource. The dealer reads only the piece pools; these
// values are loaded and held for the tools that show them.
struct DiffData {
    static constexpr std::string_view RESOURCE_NAME = "DifficultyConfig";

    int baseScore = 0;
    int increaseScore = 0;
    int baseBlock = 0;
    std::vector<DiffItem> blockGradeConfig;

    // Throws DataError naming `source`.
    static DiffData Parse(const nlohmann::json& root, std::string_view source);
    static DiffData Load(const std::filesystem::path& resourceDir);
};

}  // namespace Tessaroo
