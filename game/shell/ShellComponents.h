#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tessaroo {

// Registers the shell's behaviours (the button sound, transition and state
// components) under the class names prefab data use. Safe to call twice.
void RegisterShellComponents(engine::ComponentRegistry& registry);

}  // namespace Tessaroo
