#pragma once

namespace engine {
class App;
}

namespace Tessaroo {

// Plugs the game services into the screens that reach them: the start-up
// step, the home screen's and the settings popup's leaderboard buttons. Each
// hook goes through app.Extension<GPGameService>() with its leaderboard.
void LinkGameServices(engine::App& app);

}  // namespace Tessaroo
