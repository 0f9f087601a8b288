#include "game/services/LeaderboardComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/services/LeaderboardOverlay.h"

namespace Tessaroo {

void RegisterLeaderboardComponents(engine::ComponentRegistry& registry) {
    registry.RegisterOnce<LeaderboardOverlay>("LeaderboardOverlay");
}

}  // namespace Tessaroo
