#pragma once

namespace Tessaroo {

class GameScene;

// The app's current round controller: set by the controller of the game
// scene when it wakes, cleared when it goes. One per app.
struct CurrentRound {
    GameScene* scene = nullptr;
};

}  // namespace Tessaroo
