/*
 * Ties the reward components to the names they are registered under, in one call on the given
 * registry.
 */
#include "game/rewards/RewardComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/rewards/AchieveItem.h"
#include "game/rewards/AchieveTipView.h"
#include "game/rewards/AchieveView.h"
#include "game/rewards/CircleView.h"
#include "game/rewards/CoinAnimation.h"
#include "game/rewards/TaskInGame.h"
#include "game/rewards/TaskTipView.h"
#include "game/rewards/TipView.h"
#include "game/rewards/TopPanel.h"
#include "game/rewards/UpdateRewardView.h"

namespace Tessaroo {

// The strings are separate from the class names, so renaming a class does not change its key. A
// further component needs its header included above as well as a line here, since the template is
// given the type itself.
void RegisterRewardComponents(engine::ComponentRegistry& registry) {
    registry.RegisterOnce<CoinAnimation>("CoinAnimation");
    registry.RegisterOnce<CircleView>("CircleView");
    registry.RegisterOnce<UpdateRewardView>("UpdateRewardView");
    registry.RegisterOnce<TipView>("TipView");
    registry.RegisterOnce<TopPanel>("TopPanel");
    registry.RegisterOnce<TaskInGame>("TaskInGame");
    registry.RegisterOnce<TaskTipView>("TaskTipView");
    registry.RegisterOnce<AchieveView>("AchieveView");
    registry.RegisterOnce<AchieveItem>("AchieveItem");
    registry.RegisterOnce<AchieveTipView>("AchieveTipView");
}

}  // namespace Tessaroo
