#include "game/services/LeaderboardComponents.h"

#include "engine/resources/ComponentRegistry.h"

namespace Tessaroo {

void RegisterLeaderboardComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace Tessaroo
