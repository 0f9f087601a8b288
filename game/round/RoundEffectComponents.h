/*
 * Declares the call that registers the round's effect behaviours.
 */
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tessaroo {

void RegisterRoundEffectComponents(engine::ComponentRegistry& registry);

}  // namespace Tessaroo
