#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tessaroo {

// Registers the board's behaviours under the class names prefab and scene
// data use. Safe to call twice.
void RegisterBoardComponents(engine::ComponentRegistry& registry);

}  // namespace Tessaroo
