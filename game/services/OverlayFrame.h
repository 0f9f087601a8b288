#pragma once

#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace Tessaroo {

// A full-screen overlay built in code: its own camera over everything else
// (drawing only `layer`), and a panel that covers any phone's shape and
// takes every touch.
namespace OverlayFrame {

// A child on the overlay's layer.
engine::Node* AddLayered(engine::Node& parent, const char* name, engine::Vec3 position,
                         engine::Vec2 size, int layer);
// Puts `root` on `layer` with the camera, and returns the panel.
engine::Node* Build(engine::Node& root, int layer, float cameraDepth, float orthographicSize,
                    engine::Color panelColor);

}  // namespace OverlayFrame

}  // namespace Tessaroo
