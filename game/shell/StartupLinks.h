#pragma once

#include <functional>

namespace engine {
class App;
}

namespace Tessaroo {

// Start-up steps owned by subsystems that plug in beside the loading scene.
// Each fills its hook when it is set up; an empty hook is a step with nothing
// to do (the game services step is skipped, as when their object is absent).
// One per app: app.Extension<StartupLinks>().
struct StartupLinks {
    // Reads the in-round task catalogue and sets the tasks up.
    std::function<void(engine::App&)> initTasks;
    // Reads the achievement catalogue.
    std::function<void(engine::App&)> parseAchievements;
    // Signs in to the game services.
    std::function<void(engine::App&)> initGameService;
    // Starts the purchase service, which delivers purchases it still holds.
    std::function<void(engine::App&)> initPurchases;
};

}  // namespace Tessaroo
