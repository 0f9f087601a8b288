#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Every table of a store file, in name order, each row in key order, as text
// ("[table]" then one "a|b|c" line a row): what two stores are compared by,
// whatever their pages look like on disk. Nothing when the file cannot be read.
std::optional<std::string> DumpStore(const std::filesystem::path& file);

}  // namespace engine
