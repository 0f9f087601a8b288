#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Tessaroo {

// One grade of the difficulty file.
struct DiffItem {
    std::vector<int> blocks;
    std::vector<int> removes;

    friend bool operator==(const DiffItem&, const DiffItem&) = default;
};

void from_json(const nlohmann::json& json, DiffItem& item);

}  // namespace Tessaroo
