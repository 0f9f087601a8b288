#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Tessaroo::Tools {

// Writes a generated file unless it already holds exactly these bytes, so a
// run that changes nothing leaves every file (and git) untouched. The bytes
// go beside the target first and are renamed over it: a reader never sees
// half a file. Answers whether it wrote; throws std::runtime_error naming the
// file when it cannot.
bool UpdateGeneratedFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

}  // namespace Tessaroo::Tools
