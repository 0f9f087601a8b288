#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tessaroo {

// Registers the services' behaviours (the ad overlay) under the class names
// prefab data use. Safe to call twice.
void RegisterServiceComponents(engine::ComponentRegistry& registry);

}  // namespace Tessaroo
