#include "game/round/RoundComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/round/DoorAni.h"
#include "game/round/MiniRound.h"

namespace Tessaroo {

void RegisterRoundComponents(engine::ComponentRegistry& registry) {
    registry.RegisterOnce<DoorAni>("DoorAni");
    registry.RegisterOnce<MiniRound>("MiniRound");
}

}  // namespace Tessaroo
