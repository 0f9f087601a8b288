#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class App;
}

namespace Tessaroo {

// The screen rectangles of the running game scene, as `--print-layout`
// prints them: "window" [w, h], "cells" (64, row-major from the top-left
// cell), "tray" (3), "holdBox" and "buttons" (node name to rectangle).
// Every rectangle is [x, y, w, h] in window pixels from the top-left corner.
// Throws std::runtime_error when the scene has no board or pieces.
nlohmann::json LayoutReport(engine::App& app);

}  // namespace Tessaroo
