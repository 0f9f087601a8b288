#pragma once

#include <optional>
#include <string>

namespace engine {

class App;
class Node;

// What `expect onscreen PATH` and `expect covers PATH` look at, in window pixels.
namespace OnScreenCheck {

// Every active button at or under `node` lies wholly inside the window (the
// node itself too when it has a rectangle); else the first one that does not.
std::optional<std::string> InsideWindow(App& app, const Node& node);
// The node's rectangle covers the whole window (a dimming mask, a backdrop).
std::optional<std::string> CoversWindow(App& app, const Node& node);

}  // namespace OnScreenCheck

}  // namespace engine
