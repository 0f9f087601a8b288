#pragma once

namespace engine {
class App;
}

namespace Tessaroo {

// Scenario steps on the analytics events logged so far, with their
// parameters, in order:
//   analytics ready                    the dependency check done (no event is
//                                      lost to it), waited for in real time
//   expect analytics NAME [KEY=VALUE]...  the next event of that name after the
//                                      last one matched has exactly these
//                                      parameters, in this order
//   expect noanalytics NAME            no event of that name after the last one matched
void AddAnalyticsScenarioChecks(engine::App& app);

}  // namespace Tessaroo
