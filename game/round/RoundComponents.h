#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tessaroo {

// Registers the round's behaviours under the class names scene data use.
// Safe to call twice.
void RegisterRoundComponents(engine::ComponentRegistry& registry);

}  // namespace Tessaroo
