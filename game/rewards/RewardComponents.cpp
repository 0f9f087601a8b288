#include "game/rewards/RewardComponents.h"

#include "engine/resources/ComponentRegistry.h"

namespace Tessaroo {

void RegisterRewardComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace Tessaroo
