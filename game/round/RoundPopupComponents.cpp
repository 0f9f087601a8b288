#include "game/round/RoundPopupComponents.h"

#include "engine/resources/ComponentRegistry.h"

namespace Tessaroo {

void RegisterRoundPopupComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace Tessaroo
