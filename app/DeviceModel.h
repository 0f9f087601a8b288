#pragma once

#include <filesystem>
#include <string>

namespace Tessaroo {

// The device model a desktop build reports as its own: the "deviceModel"
// setting of the game's settings.json (the ad service excludes models by
// it). A file without the key keeps `fallback`; a malformed one is an error
// naming the file.
std::string ReadDeviceModel(const std::filesystem::path& resourceDir, const std::string& fallback);

}  // namespace Tessaroo
