#include "game/shell/HomeComponents.h"

#include "engine/resources/ComponentRegistry.h"

namespace Tessaroo {

void RegisterHomeComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace Tessaroo
