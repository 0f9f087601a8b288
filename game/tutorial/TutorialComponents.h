/*
 * Declares the call that adds the tutorial components to a registry.
 */
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tessaroo {

void RegisterTutorialComponents(engine::ComponentRegistry& registry);

}  // namespace Tessaroo
