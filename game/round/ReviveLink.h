#pragma once

#include <functional>
#include <string_view>

namespace engine {
class App;
}

namespace Tessaroo {

class IReviveRound;

// How popups reach the round: the app's one instance
// (app.Extension<ReviveLink>()). The round sets `round` while it lives and
// clears it when it goes; `loadLevel` is the scene loader (fade and all).
struct ReviveLink {
    IReviveRound* round = nullptr;
    std::function<void(std::string_view level)> loadLevel;

    static constexpr const char* HOME_SCENE = "Home";

    // Null when no round is running.
    static IReviveRound* Round(engine::App& app);
    // Through `loadLevel`; without one the view manager is emptied and the
    // engine switches scenes directly.
    static void LoadLevel(engine::App& app, std::string_view level);
};

}  // namespace Tessaroo
