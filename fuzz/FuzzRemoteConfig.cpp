// The remote-configuration file as the local service reads it: values, or a
// failure with its reason, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/services/LocalRemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("tessaroo-fuzz-remote-" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Tessaroo::LocalRemoteConfig config(file);
    config.SetDefaults({{"diffConfigType", std::int64_t{1}}});
    config.FetchAndActivate();
    config.GetBool("isNewRevive");
    config.GetLong("diffConfigType");
    config.GetString("anything");
    return 0;
}
