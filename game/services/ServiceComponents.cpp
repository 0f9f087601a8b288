/*
 * Ties three class names to the ad overlay, purchase overlay and shop view types; the strings must
 * match those in prefab data.
 */
#include "game/services/ServiceComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/services/AdOverlay.h"
#include "game/services/PurchaseOverlay.h"
#include "game/services/ShopView.h"

namespace Tessaroo {

void RegisterServiceComponents(engine::ComponentRegistry& registry) {
    registry.RegisterOnce<AdOverlay>("AdOverlay");
    registry.RegisterOnce<PurchaseOverlay>("PurchaseOverlay");
    registry.RegisterOnce<ShopView>("ShopView");
}

}  // namespace Tessaroo
