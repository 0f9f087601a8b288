#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/board/ResourceData.h"

namespace Tessaroo {

// A data table read through the game's reader and then held to its own
// checks: a table the game could not live with fails to load, naming the
// file and every fault, like a malformed one.
template <class Table, class Parse>
Table ReadCheckedTable(engine::Resources& resources, std::string_view name, Parse&& parse) {
    Table table = ResourceData::Read(resources, name, parse);
    const std::vector<std::string> problems = table.Problems();
    if (problems.empty()) return table;
    std::string text;
    for (const std::string& line : problems) text += (text.empty() ? "" : "; ") + line;
    throw engine::ResourceError(resources.LoadJsonAsset(name).file, text);
}

}  // namespace Tessaroo
