#pragma once
namespace engine {
class App;
// Placeholder: replaced by input routing.
class InputRouter {
public:
    explicit InputRouter(App& app) : _app(app) {}
    void Dispatch() {}
private:
    [[maybe_unused]] App& _app;
};
}  // namespace engine
