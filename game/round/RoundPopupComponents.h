/*
 * Declares the call that registers the round's popup behaviours.
 */
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tessaroo {

void RegisterRoundPopupComponents(engine::ComponentRegistry& registry);

}  // namespace Tessaroo
