#pragma once

namespace engine {
class App;
}

namespace Tessaroo {

// Plugs the lucky wheel into the home screen's spin button.
void LinkLuckyWheel(engine::App& app);

}  // namespace Tessaroo
