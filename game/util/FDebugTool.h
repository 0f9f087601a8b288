#pragma once

#include <string_view>

namespace engine {
class App;
}

namespace Tessaroo {

// The developer's numbered error lines. One per app (App::Extension), so the
// numbering starts at 0 for every run.
class FDebugTool {
public:
    explicit FDebugTool(engine::App& app) : _app(app) {}

    // Ordinary lines are not written.
    void L(std::string_view, bool = false) {}
    // "FDebug <n>: msg" to the app's log; n counts every call from 0.
    void E(std::string_view msg, bool showOnUI = false);
    int Count() const { return _counter; }

private:
    engine::App& _app;
    int _counter = 0;
};

}  // namespace Tessaroo
