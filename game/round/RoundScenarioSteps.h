#pragma once

namespace engine {
class App;
}

namespace Tessaroo {

// Scenario steps that set a round up the way a script needs it, and
// expectations on its board:
//   round challenge M/D/YYYY   a challenge round of that day in a fresh game scene
//   round classic              a classic round in a fresh game scene
//   round score N              the running score, shown at once
//   round board ROW/ROW/...    eight rows of eight: . empty, o wood, h half ice, f full ice
//   round pieces A,B,C,D       the types of the tray slots and the hold box (-1 empty)
//   expect ice FULL HALF       cells on the board showing full and half ice
//   expect board ROW/ROW/...   every cell as the player sees it, in the letters above
//   expect pieces A,B,C,D      the types in the holders (-1 empty)
//   expect cells N             cells lying on the board
void AddRoundScenarioSteps(engine::App& app);

}  // namespace Tessaroo
