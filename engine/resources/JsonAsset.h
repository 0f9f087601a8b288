#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// A parsed JSON resource and the file it came from (for messages).
struct JsonAsset {
    std::string file;
    nlohmann::json value;
};

}  // namespace engine
