#pragma once

#include <string_view>

namespace Tessaroo {

// The developer's numbered error lines. One per app (App::Extension), so the
// numbering starts at 0 for every run.
class FDebugTool {
public:
    // Ordinary lines are not written.
    void L(std::string_view, bool = false) {}
    // "FDebug <n>: msg" on stderr; n counts every call from 0.
    void E(std::string_view msg, bool showOnUI = false);
    int Count() const { return _counter; }

private:
    int _counter = 0;
};

}  // namespace Tessaroo
