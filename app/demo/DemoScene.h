#pragma once

namespace engine {
class App;
class ComponentRegistry;
}  // namespace engine

namespace Tessaroo {

inline constexpr const char* DEMO_SCENE = "Demo";

void RegisterDemoComponents(engine::ComponentRegistry& registry);
// What the demo did, for `--headless --frames N`.
void PrintDemoSummary(engine::App& app);

}  // namespace Tessaroo
