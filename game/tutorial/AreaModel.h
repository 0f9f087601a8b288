#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Tessaroo {

// A point of the finger's path in the driver's local space. Width and
// height are read but nothing uses them.
struct AreaModel {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    // Members left out read as 0. Throws DataError naming `source` and `where`.
    static AreaModel Parse(const nlohmann::json& json, std::string_view source,
                           const std::string& where);
};

}  // namespace Tessaroo
