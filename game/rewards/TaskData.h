#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tessaroo {

// What an in-round task counts; the numbers are the table's "type" values.
enum class TaskType : int {
    COMBO = 0,   // clearing drops in a row
    POINT = 1,   // points scored
    LINES2 = 2,  // drops clearing 2 or more lines
    LINES3 = 3,  // drops clearing 3 or more lines
    LINES4 = 4,  // drops clearing 4 or more lines
};

// One record of the "taskType" table. Looked up by its place in the list;
// `id` is only a label for designers.
struct TaskItemData {
    static constexpr int REWARD_COINS = 1;  // any other value pays rotate power-ups

    int id = 0;
    int type = 0;
    int condition = 0;
    int rewardtype = REWARD_COINS;
    int rewardnum = 0;
    int diff = 0;
    std::string des;
    std::string tip;

    bool PaysCoins() const { return rewardtype == REWARD_COINS; }
};

// The "taskType" resource: { "taskInGameList": [ records ] }.
struct TaskData {
    static constexpr std::string_view RESOURCE_NAME = "taskType";
    // Ids the selection rules name: the new-player script uses 1 and 7 to 10.
    static constexpr int MIN_RECORDS = 11;
    // The panel has five lights for a combo task.
    static constexpr int MAX_COMBO_CONDITION = 5;

    std::vector<TaskItemData> taskInGameList;

    // Every field of every record is required and must have its type; an
    // unknown key is an error too (a misspelt field would be silently
    // dropped). Throws DataError naming `source`.
    static TaskData Parse(const nlohmann::json& root, std::string_view source);

    // Faults the reader lets through and the game could not live with: too
    // few records, unknown task types, targets or rewards below 1, more lights
    // than the panel has, and a random pool with a single difficulty class
    // (a draw that must change difficulty would then never end).
    std::vector<std::string> Problems() const;
};

}  // namespace Tessaroo
