#pragma once

namespace Tessaroo {

class GridPool;

// The pool in use, kept on the app (App::Extension<GridPoolRegistry>()) so
// a fresh app starts without one.
struct GridPoolRegistry {
    GridPool* instance = nullptr;
};

}  // namespace Tessaroo
