/*
 * Fills the round's hooks and then lets the other subsystems link themselves to the same app. The
 * two lambdas capture the app by reference, so they must not be called after it is gone.
 */
#include "game/shell/GameLinks.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "game/challenge/ChallengeComponents.h"
#include "game/rewards/CoinAnimation.h"
#include "game/rewards/TaskLinks.h"
#include "game/rewards/WheelLinks.h"
#include "game/round/RoundLinks.h"
#include "game/round/RoundScenarioSteps.h"
#include "game/services/AnalyticsScenarioChecks.h"
#include "game/services/GameServicesLinks.h"
#include "game/services/ShopLinks.h"
#include "game/shell/RateManager.h"

namespace Tessaroo {

void LinkGameSubsystems(engine::App& app) {
    RoundLinks& round = app.Extension<RoundLinks>();
    round.checkNewDay = [&app] { return app.Extension<RateManager>().CheckNewDay(); };
    round.playCoinAnimation = [&app](int type, engine::Vec3 from, engine::Node* to, int count) {
        // The target's position is read when the hook is called, not when it is linked; without a
        // target no coins fly.
        if (to) CoinAnimation::Play(app, type, from, to->WorldPosition(), count);
    };
    LinkGameServices(app);
    LinkShop(app);
    LinkChallenge(app);
    AddRoundScenarioSteps(app);
    AddAnalyticsScenarioChecks(app);
    LinkLuckyWheel(app);
    LinkTasks(app);
}

}  // namespace Tessaroo
