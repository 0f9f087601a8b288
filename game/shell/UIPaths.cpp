/*
 * Maps each UI view type to its prefab path and its name. Both public lookups go through Find,
 * which uses the enumerator's value as an index into one constant table, so row order must follow
 * the enumeration in WoodConfig.
 */
#include "game/shell/UIPaths.h"

#include <array>
#include <cstddef>
#include <string>

namespace Tessaroo {

namespace {

// Both views point at string literals, so what UIPath hands out stays valid for the whole run.
struct UIEntry {
    std::string_view name;
    std::string_view path;
};

// Indexed by the enumeration's value.
constexpr std::array<UIEntry, 19> UI_TABLE = {{
    {"ShopView", "Prefabs/ShopView"},
    {"DateView", "Prefabs/ChallengeDateView"},
    {"SettingView", "Prefabs/SettingView"},
    {"RateView", "Prefabs/RateView"},
    {"FeedbackView", "Prefabs/FeedBackView"},
    {"ThxView", "Prefabs/ThxView"},
    {"QuitView", "Prefabs/QuitView"},
    {"TrophyCompleteView", "Prefabs/TrophyCompleteView"},
    {"GameOverView", "Prefabs/GameOverView"},
    {"ReviveView", "Prefabs/ReviveView"},
    {"NewReviveView", "Prefabs/NewReviveView"},
    {"CircleView", "Prefabs/CircleView"},
    {"GameOverChallengeView", "Prefabs/GameOverChallengeView"},
    {"TrophyRecordView", "Prefabs/TrophyRecordView"},
    {"UpdateRewardView", "Prefabs/UpdateRewardView"},
    {"TaskView", "Prefabs/TaskView"},
    {"AchieveView", "Prefabs/AchieveView"},
    {"TipView", "Prefabs/TipView"},
    {"TaskTipView", "Prefabs/TaskTipView"},
}};

// Null marks a value outside the table: 1 gives the DateView row, while -1 and 19 give null. The
// sign is tested before the cast to size_t, which would turn -1 into a huge index.
const UIEntry* Find(UIType uiType) {
    const auto index = static_cast<std::int32_t>(uiType);
    if (index < 0 || static_cast<std::size_t>(index) >= UI_TABLE.size()) return nullptr;
    return &UI_TABLE[static_cast<std::size_t>(index)];
}

}  // namespace

std::optional<std::string_view> UIPath(UIType uiType) {
    if (const UIEntry* entry = Find(uiType)) return entry->path;
    return std::nullopt;
}

std::string UITypeName(UIType uiType) {
    if (const UIEntry* entry = Find(uiType)) return std::string(entry->name);
    return std::to_string(static_cast<std::int32_t>(uiType));
}

}  // namespace Tessaroo
