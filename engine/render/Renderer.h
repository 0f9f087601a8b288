#pragma once
namespace engine {
class App;
struct DrawList {};
// Placeholder: replaced by the render front end.
class Renderer {
public:
    explicit Renderer(App& app) : _app(app) {}
    void Build() {}
    const DrawList& List() const { return _list; }
private:
    [[maybe_unused]] App& _app;
    DrawList _list;
};
}  // namespace engine
