/*
 * Declares one function that works on the caller's component registry.
 */
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tessaroo {

void RegisterRewardComponents(engine::ComponentRegistry& registry);

}  // namespace Tessaroo
