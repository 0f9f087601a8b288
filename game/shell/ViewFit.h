#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class App;
class Node;
}  // namespace engine

namespace Tessaroo {

// Fits a popup made for the 720 x 1280 reference screen into the screen as it
// is: a view wider than what its camera shows is scaled down around the
// centre, and its dimming layers (the root and every direct child as large as
// the template) stretch over the whole window at any aspect.
namespace ViewFit {

// The part of `node`'s plane the camera drawing it shows, in the node's local
// units; nothing without a camera.
std::optional<engine::Vec2> VisibleSize(engine::App& app, const engine::Node& node);

// What a view needs to be fitted, taken from its template as built: the
// dimming layers and half the width and height its active contents span
// around the root's centre (aniNode at rest size), in the root's units.
struct Measure {
    std::vector<engine::Node*> dimming;
    engine::Vec2 halfExtent;
};
Measure MeasureTemplate(engine::Node& root, const engine::Node* aniNode);

// The largest scale up to `most` that keeps the contents inside `visible`.
float FitScale(engine::Vec2 halfExtent, engine::Vec2 visible, float most = 1);

// Scales the view (up to `most`) and sizes its dimming layers to cover `visible`.
void Apply(engine::Node& root, const Measure& measure, engine::Vec2 visible, float most = 1);

}  // namespace ViewFit

}  // namespace Tessaroo
