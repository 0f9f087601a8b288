#pragma once

#include <string_view>

namespace engine {
class KeyValueStore;
}

namespace Tessaroo {

class UserData;
struct WoodConfig;

// The version and new-player flags worked out once per launch: whether this
// launch may collect the update reward, and whether this installation began
// as a new player (decided on its first start, kept for good).
struct StartupFlags {
    static constexpr int NEVER_STORED = 2;

    static void Apply(engine::KeyValueStore& store, const UserData& data, WoodConfig& config,
                      std::string_view appVersion);
};

}  // namespace Tessaroo
