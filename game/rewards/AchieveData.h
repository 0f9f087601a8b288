#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tessaroo {

// The long-running achievements, by their number in the catalogue.
enum class AchieveType : int {
    Good = 0,
    Cool = 1,
    Excellent = 2,
    LookRewardAD = 3,
};

// One record of the "achieveType" catalogue; looked up by position.
struct AchieveItemData {
    int id = 0;
    int type = 0;
    int reward = 0;     // coins paid when a level is claimed
    int condition = 0;  // kept for the file's shape; targets come from the level
    std::string des;
};

// The "achieveType" resource: { "easyList": [ records ] }.
struct AchieveData {
    static constexpr std::string_view RESOURCE_NAME = "achieveType";
    static constexpr int ACHIEVE_COUNT = 4;

    std::vector<AchieveItemData> easyList;

    // Throws DataError naming `source` for a missing or mistyped field or an unknown key.
    static AchieveData Parse(const nlohmann::json& root, std::string_view source);
    // Fewer records than achievements, types outside 0 to 3, rewards below 1.
    std::vector<std::string> Problems() const;
};

}  // namespace Tessaroo
