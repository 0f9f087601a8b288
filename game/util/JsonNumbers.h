#pragma once

#include <vector>

#include <nlohmann/json.hpp>

namespace Tessaroo {

// Numbers of game data read with their range checked. A member that is
// missing, not a number, or a number its field cannot hold (1e30 or
// 46444444444444444444 for an int, 3.5 for a count, 1e300 for a float)
// throws nlohmann's json exception naming the member, like any other
// misshapen member, so the loader reports the file and the place in it.
struct JsonNumbers {
    static void Get(const nlohmann::json& object, const char* key, int& out);
    static void Get(const nlohmann::json& object, const char* key, float& out);
    static void Get(const nlohmann::json& object, const char* key, std::vector<int>& out);
};

}  // namespace Tessaroo
