/*
 * Registers the behaviours of the round's popups, with the helpers for image switching, the price
 * plate, camera shake and box animation, in one call. Each string is the key for its class, so it
 * has to stay equal to the name in scene data even if the class is renamed.
 */
#include "game/round/RoundPopupComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/round/BoxAniCtr.h"
#include "game/round/GameOverChallengeView.h"
#include "game/round/GameOverView.h"
#include "game/round/ImageSwitcher.h"
#include "game/round/NewReviveView.h"
#include "game/round/ReviveView.h"
#include "game/round/RotatePriceTip.h"
#include "game/round/ShakeCamera.h"

namespace Tessaroo {

void RegisterRoundPopupComponents(engine::ComponentRegistry& registry) {
    registry.RegisterOnce<ReviveView>("ReviveView");
    registry.RegisterOnce<NewReviveView>("NewReviveView");
    registry.RegisterOnce<GameOverView>("GameOverView");
    registry.RegisterOnce<GameOverChallengeView>("GameOverChallengeView");
    registry.RegisterOnce<ImageSwitcher>("ImageSwitcher");
    registry.RegisterOnce<RotatePriceTip>("RotatePriceTip");
    registry.RegisterOnce<ShakeCamera>("ShakeCamera");
    registry.RegisterOnce<BoxAniCtr>("BoxAniCtr");
}

}  // namespace Tessaroo
