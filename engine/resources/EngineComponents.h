#pragma once

namespace engine {

class ComponentRegistry;

// Registers the engine's own components under the class names prefab and
// scene data use. The app calls it once, before the game adds its classes.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
