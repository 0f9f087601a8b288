#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The whole file in one read sized from the file (a sound or a font read
// byte by byte costs more than decoding it). False, with "cannot open
// (reason)" or "cannot read" in `error`, when it fails.
bool ReadFileBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes,
                   std::string& error);

}  // namespace engine
