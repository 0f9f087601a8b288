#include "game/services/ServiceComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/services/AdOverlay.h"

namespace Tessaroo {

void RegisterServiceComponents(engine::ComponentRegistry& registry) {
    registry.RegisterOnce<AdOverlay>("AdOverlay");
}

}  // namespace Tessaroo
