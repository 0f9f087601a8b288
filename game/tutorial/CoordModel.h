#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Tessaroo {

// A board cell of the script: coordX the row, coordY the column.
struct CoordModel {
    int coordX = 0;
    int coordY = 0;

    // Both members are required. Throws DataError naming `source` and `where`.
    static CoordModel Parse(const nlohmann::json& json, std::string_view source,
                            const std::string& where);
};

}  // namespace Tessaroo
