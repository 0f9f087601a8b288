#pragma once

namespace engine {
class App;
}

namespace Tessaroo {

// Plugs the in-round tasks, the achievements and the update reward into the
// round, start-up and the home screen through their hooks.
void LinkTasks(engine::App& app);

}  // namespace Tessaroo
