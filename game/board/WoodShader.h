#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Tessaroo {

// One row of the wood-shade table.
struct WoodShader {
    int type = 0;
    int length = 0;
    float pos = 0;

    friend bool operator==(const WoodShader&, const WoodShader&) = default;
};

void from_json(const nlohmann::json& json, WoodShader& shader);

}  // namespace Tessaroo
