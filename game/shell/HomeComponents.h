/*
 * Declares the registration of the loading and home screen behaviours.
 */
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tessaroo {

void RegisterHomeComponents(engine::ComponentRegistry& registry);

}  // namespace Tessaroo
