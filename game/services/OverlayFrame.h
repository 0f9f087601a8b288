#pragma once

#include "engine/core/Math.h"

namespace engine {
class App;
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

// A full-screen overlay built in code: its own camera over everything else
// (drawing only `layer`), a panel that covers the window at any shape and
// takes every touch, and its contents on a wooden board that fits the window.
namespace OverlayFrame {

// The game's light lettering on dark wood, and its gold titles.
inline constexpr engine::Color TEXT_COLOR{0.953f, 0.863f, 0.706f, 1};
inline constexpr engine::Color TITLE_COLOR{1.0f, 0.824f, 0.478f, 1};
inline constexpr engine::Color DIM_COLOR{0.04f, 0.02f, 0.01f, 0.9f};
inline constexpr float CLOSE_SIZE = 96;

// A child on the overlay's layer.
engine::Node* AddLayered(engine::Node& parent, const char* name, engine::Vec3 position,
                         engine::Vec2 size, int layer);
// A child showing a picture of the game's art.
engine::Node* AddPicture(engine::Node& parent, const char* name, engine::Vec3 position,
                         engine::Vec2 size, int layer, const char* sprite);
// A centred line of text in `color`.
engine::Text* AddText(engine::Node& parent, const char* name, engine::Vec3 position,
                      engine::Vec2 size, int layer, int fontSize, engine::Color color);
// Puts `root` on `layer` with the camera, and returns the panel.
engine::Node* Build(engine::Node& root, int layer, float cameraDepth, float orthographicSize,
                    engine::Color panelColor);
// The game's wooden close button ("×"), pressing which calls `operation` on `target`.
engine::Node* AddCloseButton(engine::Node& parent, engine::Vec3 position, int layer,
                             const char* operation, engine::Node& target);

// Each frame: the panel covers what the overlay's camera shows, `content`
// (made for `contentHalf` around the centre) is scaled to fit inside it, no
// larger than a wide window lends, and `cornerButton` (if any) sits in the
// window's top-right corner.
void Fit(engine::App& app, engine::Node& panel, engine::Node& content, engine::Vec2 contentHalf,
         engine::Node* cornerButton);

}  // namespace OverlayFrame

}  // namespace Tessaroo
