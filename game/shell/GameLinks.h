#pragma once

namespace engine {
class App;
}

namespace Tessaroo {

// Connects the subsystems that plug into the round and the home screen
// through their hooks (rating rules, game services). Once per app, before
// the first scene.
void LinkGameSubsystems(engine::App& app);

}  // namespace Tessaroo
