/*
 * Turns the parsed achievement catalogue into records and checks the values they hold. Parse is
 * strict about shape and gives up at the first faulty record by throwing, while Problems looks at
 * a finished catalogue and gathers each complaint about counts and values into one list.
 */
#include "game/rewards/AchieveData.h"

#include "game/rewards/RecordFields.h"

namespace Tessaroo {

AchieveData AchieveData::Parse(const nlohmann::json& root, std::string_view source) {
    const nlohmann::json& list = RecordFields::RootList(root, "easyList", source);
    AchieveData data;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Names the record by its position, such as easyList[2], so an error points at the entry
        // at fault.
        const std::string where = "easyList[" + std::to_string(i) + "]";
        const nlohmann::json& record = list[i];
        RecordFields::ExpectObject(record, source, where);
        RecordFields::CheckKeys(record, {"id", "type", "reward", "condition", "des"}, source,
                                where);
        AchieveItemData item;
        item.id = RecordFields::Int(record, "id", source, where);
        item.type = RecordFields::Int(record, "type", source, where);
        item.reward = RecordFields::Int(record, "reward", source, where);
        item.condition = RecordFields::Int(record, "condition", source, where);
        item.des = RecordFields::Text(record, "des", source, where);
        data.easyList.push_back(std::move(item));
    }
    return data;
}

std::vector<std::string> AchieveData::Problems() const {
    std::vector<std::string> out;
    // Only a shortfall counts as a problem; records beyond ACHIEVE_COUNT are accepted, though the
    // type and reward checks below cover them too.
    if (static_cast<int>(easyList.size()) < ACHIEVE_COUNT) {
        out.push_back("has " + std::to_string(easyList.size()) + " achievements, needs " +
                      std::to_string(ACHIEVE_COUNT));
    }
    for (std::size_t i = 0; i < easyList.size(); ++i) {
        const AchieveItemData& item = easyList[i];
        const std::string name = "achievement " + std::to_string(i);
        // The message spells the range out as text, so it has to change together with
        // ACHIEVE_COUNT.
        if (item.type < 0 || item.type >= ACHIEVE_COUNT) {
            out.push_back(name + ": type " + std::to_string(item.type) + " is not 0 to 3");
        }
        if (item.reward < 1) out.push_back(name + ": reward must be at least 1");
    }
    return out;
}

}  // namespace Tessaroo
