#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Affine2.h"
#include "engine/render/EdgeShades.h"

namespace engine {

class Camera;
class Node;

enum class DrawKind : std::uint8_t { Sprite, Text };

// How a partly filled image is cut. Origins: Horizontal 0 left, 1 right;
// Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

enum class TextAlignment : std::uint8_t { Left, Center, Right };

// A nine-slice picture's border, one width a side: its corners keep their
// size and its edges stretch one way only, however large the rectangle.
struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    friend bool operator==(const SliceBorder&, const SliceBorder&) = default;
};

// One rectangle to draw. `transform` maps the node's unit rectangle (0..1 in
// x and y, origin at its lower-left corner) to screen pixels, y up.
struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    int spriteId = -1;                  // Renderer::SpritePath; -1 draws a plain colour
    const std::string* text = nullptr;  // the Text's own string, valid until the next Build
    int fontSize = 0;
    TextAlignment alignment = TextAlignment::Center;
    Affine2 transform;
    Color color;
    float alpha = 1;  // the node's world alpha times the colour's alpha
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    std::uint8_t fillOrigin = 0;
    bool fillClockwise = true;
    bool grey = false;
    bool preserveAspect = false;
    // Sliced: the border in the picture's texels, and as shares of the unit
    // rectangle (how wide it is drawn); none draws the picture stretched whole.
    SliceBorder sliceTexels;
    SliceBorder sliceShares;
    // Drawn over the picture, within `edgeFrame` (a rectangle in the unit
    // rectangle's shares): the node's size before its own scale, so the
    // strips stay where they were while the picture grows.
    EdgeShades edges;
    Rect edgeFrame{0, 0, 1, 1};
    int cameraIndex = 0;  // into DrawList::cameras
    const Node* node = nullptr;
};

// A camera as drawn this frame; the backend clears its rectangle first when asked.
struct DrawCamera {
    const Camera* camera = nullptr;
    Rect pixelRect;
    Color clearColor;
    bool clearsScreen = false;
};

// Everything one frame shows, in drawing order.
struct DrawList {
    std::vector<DrawCamera> cameras;
    std::vector<DrawItem> items;
};

}  // namespace engine
