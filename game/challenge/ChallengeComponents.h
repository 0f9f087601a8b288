#pragma once

namespace engine {
class App;
class ComponentRegistry;
}  // namespace engine

namespace Tessaroo {

void RegisterChallengeComponents(engine::ComponentRegistry& registry);
// The calendar behind the home screen's challenge button, and the round's
// reload of this month's crowns.
void LinkChallenge(engine::App& app);

}  // namespace Tessaroo
