/*
 * Declares the call that registers the settings popups' behaviours with a registry.
 */
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tessaroo {

void RegisterSettingsComponents(engine::ComponentRegistry& registry);

}  // namespace Tessaroo
