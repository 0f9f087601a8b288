#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tessaroo {

void RegisterLeaderboardComponents(engine::ComponentRegistry& registry);

}  // namespace Tessaroo
