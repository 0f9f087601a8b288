/*
 * Passes one registry through the registration functions of the game's parts, so the app needs a
 * single call. The lists themselves live with the parts: a new behaviour is added to its part's
 * list, and this code changes only when a whole new list appears.
 */
#include "game/shell/GameComponents.h"

#include "game/board/BoardComponents.h"
#include "game/challenge/ChallengeComponents.h"
#include "game/rewards/RewardComponents.h"
#include "game/round/RoundComponents.h"
#include "game/round/RoundEffectComponents.h"
#include "game/round/RoundPopupComponents.h"
#include "game/services/LeaderboardComponents.h"
#include "game/services/ServiceComponents.h"
#include "game/shell/HomeComponents.h"
#include "game/shell/SettingsComponents.h"
#include "game/shell/ShellComponents.h"
#include "game/tutorial/TutorialComponents.h"

namespace Tessaroo {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // One call per folder whose behaviours prefab and scene data may name;
    // each folder keeps its own list beside its classes.
    RegisterBoardComponents(registry);
    // The round's behaviours are split over three lists: this one, the effects and the popups.
    RegisterRoundComponents(registry);
    RegisterServiceComponents(registry);
    RegisterShellComponents(registry);
    RegisterRoundEffectComponents(registry);
    RegisterRoundPopupComponents(registry);
    RegisterTutorialComponents(registry);
    RegisterRewardComponents(registry);
    // Covers the loading scene as well as the home screen.
    RegisterHomeComponents(registry);
    RegisterSettingsComponents(registry);
    RegisterLeaderboardComponents(registry);
    RegisterChallengeComponents(registry);
}

}  // namespace Tessaroo
