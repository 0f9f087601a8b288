#include "game/rewards/TaskData.h"

#include <set>

#include "game/rewards/TaskPicker.h"
#include "game/util/DataError.h"

namespace Tessaroo {

namespace {

constexpr const char* INT_FIELDS[] = {"id", "type", "condition", "rewardtype", "rewardnum", "diff"};
constexpr const char* TEXT_FIELDS[] = {"des", "tip"};

int ReadInt(const nlohmann::json& record, const char* key, std::string_view source,
            const std::string& where) {
    const auto it = record.find(key);
    if (it == record.end()) throw DataError(source, where + ": missing \"" + key + "\"");
    if (!it->is_number_integer()) {
        throw DataError(source, where + ": \"" + key + "\" must be an integer");
    }
    return it->get<int>();
}

std::string ReadText(const nlohmann::json& record, const char* key, std::string_view source,
                     const std::string& where) {
    const auto it = record.find(key);
    if (it == record.end()) throw DataError(source, where + ": missing \"" + key + "\"");
    if (!it->is_string()) throw DataError(source, where + ": \"" + key + "\" must be a text");
    return it->get<std::string>();
}

void CheckKeys(const nlohmann::json& record, std::string_view source, const std::string& where) {
    for (const auto& [key, value] : record.items()) {
        if (key.starts_with('_')) continue;  // a designer's comment
        bool known = false;
        for (const char* name : INT_FIELDS) known = known || key == name;
        for (const char* name : TEXT_FIELDS) known = known || key == name;
        if (!known) throw DataError(source, where + ": unknown key \"" + key + "\"");
    }
}

TaskItemData ReadRecord(const nlohmann::json& record, std::string_view source,
                        const std::string& where) {
    if (!record.is_object()) throw DataError(source, where + ": expected an object");
    CheckKeys(record, source, where);
    TaskItemData item;
    item.id = ReadInt(record, "id", source, where);
    item.type = ReadInt(record, "type", source, where);
    item.condition = ReadInt(record, "condition", source, where);
    item.rewardtype = ReadInt(record, "rewardtype", source, where);
    item.rewardnum = ReadInt(record, "rewardnum", source, where);
    item.diff = ReadInt(record, "diff", source, where);
    item.des = ReadText(record, "des", source, where);
    item.tip = ReadText(record, "tip", source, where);
    return item;
}

}  // namespace

TaskData TaskData::Parse(const nlohmann::json& root, std::string_view source) {
    if (!root.is_object()) throw DataError(source, "root: expected an object");
    for (const auto& [key, value] : root.items()) {
        if (key != "taskInGameList" && !key.starts_with('_')) {
            throw DataError(source, "root: unknown key \"" + key + "\"");
        }
    }
    const auto list = root.find("taskInGameList");
    if (list == root.end()) throw DataError(source, "root: missing \"taskInGameList\"");
    if (!list->is_array()) throw DataError(source, "root: \"taskInGameList\" must be an array");
    TaskData data;
    data.taskInGameList.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        data.taskInGameList.push_back(
            ReadRecord((*list)[i], source, "taskInGameList[" + std::to_string(i) + "]"));
    }
    return data;
}

std::vector<std::string> TaskData::Problems() const {
    std::vector<std::string> out;
    const int count = static_cast<int>(taskInGameList.size());
    if (count < MIN_RECORDS) {
        out.push_back("has " + std::to_string(count) + " tasks, needs at least " +
                      std::to_string(MIN_RECORDS) + " (ids 0 to 10 are chosen by the rules)");
    }
    for (int i = 0; i < count; ++i) {
        const TaskItemData& task = taskInGameList[static_cast<std::size_t>(i)];
        const std::string name = "task " + std::to_string(i);
        if (task.type < static_cast<int>(TaskType::COMBO) ||
            task.type > static_cast<int>(TaskType::LINES4)) {
            out.push_back(name + ": type " + std::to_string(task.type) + " is not 0 to 4");
        }
        if (task.condition < 1) out.push_back(name + ": condition must be at least 1");
        if (task.type == static_cast<int>(TaskType::COMBO) &&
            task.condition > MAX_COMBO_CONDITION) {
            out.push_back(name + ": a combo target of " + std::to_string(task.condition) +
                          " needs more than the panel's " + std::to_string(MAX_COMBO_CONDITION) +
                          " lights");
        }
        if (task.rewardnum < 1) out.push_back(name + ": rewardnum must be at least 1");
        if (task.des.empty()) out.push_back(name + ": des is empty");
    }
    for (const TaskPool& pool : TaskPicker::DIFF_CHANGE_POOLS) {
        if (pool.last >= count) continue;  // already reported as too few records
        std::set<int> classes;
        for (int i = pool.first; i <= pool.last; ++i) {
            classes.insert(taskInGameList[static_cast<std::size_t>(i)].diff);
        }
        if (classes.size() < 2) {
            out.push_back("tasks " + std::to_string(pool.first) + " to " +
                          std::to_string(pool.last) + " (" + pool.name +
                          ") share one diff; a draw that must change difficulty has nothing "
                          "to change to");
        }
    }
    return out;
}

}  // namespace Tessaroo
