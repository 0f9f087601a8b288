#pragma once

namespace engine {
class App;
}

namespace Tessaroo {

// Scenario steps on the analytics events sent so far, in order:
//   analytics ready                    the dependency check done (no event is
//                                      lost to it), waited for in real time
//   expect event NAME [KEY=VALUE]...   the next event of that name after the
//                                      last one matched has exactly these
//                                      parameters, in this order
//   expect noevent NAME                no event of that name after the last one matched
void AddAnalyticsScenarioChecks(engine::App& app);

}  // namespace Tessaroo
