#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tessaroo {

// Registers every game behaviour under the class name that prefab and scene
// data use. The app calls it once, after the engine's own components.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace Tessaroo
