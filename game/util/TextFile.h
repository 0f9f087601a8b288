#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Tessaroo {

// Reading data files outside the engine (tools, tests). Both throw DataError
// naming the path.
struct TextFile {
    static std::string Read(const std::filesystem::path& path);
    static nlohmann::json ReadJson(const std::filesystem::path& path);
};

}  // namespace Tessaroo
