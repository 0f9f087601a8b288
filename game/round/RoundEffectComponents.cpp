#include "game/round/RoundEffectComponents.h"

#include "engine/resources/ComponentRegistry.h"

namespace Tessaroo {

void RegisterRoundEffectComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace Tessaroo
