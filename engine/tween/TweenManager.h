#pragma once
namespace engine {
class App;
// Placeholder: replaced by the tween library.
class TweenManager {
public:
    explicit TweenManager(App& app) : _app(app) {}
    void Update(float) {}
private:
    [[maybe_unused]] App& _app;
};
}  // namespace engine
