/*
 * Turns the parsed JSON of the task table into records and judges whether the game can play with
 * them. Parse walks the list and hands each entry to ReadRecord, which checks the fields through
 * RecordFields. Problems works afterwards on the finished TaskData and returns its findings as
 * text instead of throwing, so a caller has to look at the result; an empty vector means no fault
 * was found.
 */
#include "game/rewards/TaskData.h"

#include <set>

#include "game/rewards/RecordFields.h"
#include "game/rewards/TaskPicker.h"

namespace Tessaroo {

namespace {

TaskItemData ReadRecord(const nlohmann::json& record, std::string_view source,
                        const std::string& where) {
    RecordFields::ExpectObject(record, source, where);
    // Runs before any field is read. A new field needs its name in this list as well as a read
    // below, since an unknown key is an error.
    RecordFields::CheckKeys(
        record, {"id", "type", "condition", "rewardtype", "rewardnum", "diff", "des", "tip"},
        source, where);
    TaskItemData item;
    item.id = RecordFields::Int(record, "id", source, where);
    item.type = RecordFields::Int(record, "type", source, where);
    item.condition = RecordFields::Int(record, "condition", source, where);
    item.rewardtype = RecordFields::Int(record, "rewardtype", source, where);
    item.rewardnum = RecordFields::Int(record, "rewardnum", source, where);
    item.diff = RecordFields::Int(record, "diff", source, where);
    item.des = RecordFields::Text(record, "des", source, where);
    item.tip = RecordFields::Text(record, "tip", source, where);
    return item;
}

}  // namespace

TaskData TaskData::Parse(const nlohmann::json& root, std::string_view source) {
    const nlohmann::json& list = RecordFields::RootList(root, "taskInGameList", source);
    TaskData data;
    data.taskInGameList.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The position goes into the error location, so a fault in the fourth record is reported
        // at taskInGameList[3].
        data.taskInGameList.push_back(
            ReadRecord(list[i], source, "taskInGameList[" + std::to_string(i) + "]"));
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
    // Runs even when the table is too short, so one call gathers the faults of the records that
    // are there.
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
        // With diff 1 on tasks 0 to 4 and diff 2 on task 5, the set for the pool 0 to 4 is {1} and
        // gets reported, while 0 to 5 gives {1, 2} and passes.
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
