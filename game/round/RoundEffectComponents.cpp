/*
 * Ties the combo, floating, score and record effect classes to the names scene data looks them up
 * by; renaming a string here breaks scenes that use it.
 */
#include "game/round/RoundEffectComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/round/ComboEffect.h"
#include "game/round/FloatingEffect.h"
#include "game/round/IncreaseScore.h"
#include "game/round/NewRecordAni.h"

namespace Tessaroo {

void RegisterRoundEffectComponents(engine::ComponentRegistry& registry) {
    registry.RegisterOnce<ComboEffect>("ComboEffect");
    registry.RegisterOnce<FloatingEffect>("FloatingEffect");
    registry.RegisterOnce<IncreaseScore>("IncreaseScore");
    registry.RegisterOnce<NewRecordAni>("NewRecordAni");
}

}  // namespace Tessaroo
