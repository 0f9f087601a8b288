#pragma once

#include <optional>
#include <string_view>

#include "game/board/WoodConfig.h"

namespace Tessaroo {

using UIType = WoodConfig::UIType;

// The template of each view type, a resource path ("Prefabs/SettingView");
// nothing for a value outside the table.
std::optional<std::string_view> UIPath(UIType uiType);

// The enumerator's name ("SettingView"); the number for a value outside it.
std::string UITypeName(UIType uiType);

}  // namespace Tessaroo
