#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tessaroo {

// Registers the leaderboard screen under the class name prefab data use. Safe to call twice.
void RegisterLeaderboardComponents(engine::ComponentRegistry& registry);

}  // namespace Tessaroo
