#pragma once
namespace engine {
class App;
// Placeholder: replaced by the scene manager.
class SceneManager {
public:
    explicit SceneManager(App& app) : _app(app) {}
    void Update() {}
private:
    [[maybe_unused]] App& _app;
};
}  // namespace engine
