#pragma once
namespace engine {
class App;
// Placeholder: replaced by rigid bodies.
class Physics {
public:
    explicit Physics(App& app) : _app(app) {}
    void Step(float) {}
private:
    [[maybe_unused]] App& _app;
};
}  // namespace engine
