#pragma once

namespace engine {
class App;
class SdlBackend;
}  // namespace engine

namespace Tessaroo {

// Runs the window's frames until the program should end. A quit the game
// asked for leaves as a closed window does: the round saves on focus loss.
// In a browser the page's animation frame calls the frames and this never
// returns (engine::WebPage).
void RunFrameLoop(engine::App& app, engine::SdlBackend& window);

}  // namespace Tessaroo
