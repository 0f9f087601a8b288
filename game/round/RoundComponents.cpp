/*
 * Ties the door animation and game scene classes to their scene names; RegisterOnce makes a
 * repeated call harmless.
 */
#include "game/round/RoundComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/round/DoorAni.h"
#include "game/round/GameScene.h"

namespace Tessaroo {

void RegisterRoundComponents(engine::ComponentRegistry& registry) {
    registry.RegisterOnce<DoorAni>("DoorAni");
    registry.RegisterOnce<GameScene>("GameScene");
}

}  // namespace Tessaroo
