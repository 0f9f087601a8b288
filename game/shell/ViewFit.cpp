/*
 * Measures a popup template and scales it to what its camera shows. MeasureTemplate splits the
 * root's direct children into dimming layers and contents, and walks the contents for their reach
 * from the centre. VisibleSize gives the room in the same units, and Apply combines the two
 * through FitScale. Measure before the first Apply, because Apply overwrites the root size that
 * dimming layers are recognised by.
 */
#include "game/shell/ViewFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace Tessaroo::ViewFit {

namespace {

// A small margin keeps a close button off the very edge of the glass.
constexpr float EDGE_MARGIN = 8;

// Position counts as well as size: in a 720 x 1280 template a centred 720 x 1280 child is a layer,
// a 720 x 200 banner is content.
bool IsDimmingLayer(const engine::Node& child, engine::Vec2 templateSize) {
    return child.size.x >= templateSize.x && child.size.y >= templateSize.y &&
           std::fabs(child.localPosition.x) < 1 && std::fabs(child.localPosition.y) < 1;
}

// Keeps the furthest reach from the centre on either side, so contents off centre count by their
// outer edge: a node 100 wide with a centred pivot at x = 300 gives half.x = 350. All four corners
// are tried because a rotated node may reach furthest with any of them.
void Grow(const engine::Node& node, const engine::Mat4& toRoot, engine::Vec2& half) {
    if (node.size.x > 0 && node.size.y > 0) {
        for (const float fx : {0.0f, 1.0f}) {
            for (const float fy : {0.0f, 1.0f}) {
                const engine::Vec3 corner{(fx - node.pivot.x) * node.size.x,
                                          (fy - node.pivot.y) * node.size.y, 0};
                const engine::Vec3 p = toRoot.TransformPoint(corner);
                half.x = std::max(half.x, std::fabs(p.x));
                half.y = std::max(half.y, std::fabs(p.y));
            }
        }
    }
}

// An inactive node drops out with its whole subtree. A node without a size adds nothing itself,
// but its children are still measured.
void Walk(const engine::Node& node, const engine::Mat4& parentToRoot, const engine::Node* aniNode,
          engine::Vec2& half) {
    if (!node.ActiveSelf()) return;
    // The open animation grows aniNode from a third: measure it at rest.
    const engine::Vec3 scale = &node == aniNode ? engine::Vec3{1, 1, 1} : node.localScale;
    const engine::Mat4 toRoot =
        parentToRoot * engine::Mat4::TRS(node.localPosition, node.localEulerAngles, scale);
    Grow(node, toRoot, half);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) Walk(*node.Child(i), toRoot, aniNode, half);
}

}  // namespace

std::optional<engine::Vec2> VisibleSize(engine::App& app, const engine::Node& node) {
    const engine::Camera* camera = app.GetRenderer().CameraFor(node);
    if (!camera) return std::nullopt;
    const float ppu = camera->PixelsPerUnit();
    const engine::Rect pixels = camera->PixelRect();
    // World units per local unit of the node (its parents' scale).
    const engine::Node* parent = node.Parent();
    // Only the parents' scale counts; the node's own is what Apply sets. With 1440 pixels, 2
    // pixels per unit and a parent scale of 1, the width is 720.
    const float parentScale =
        parent ? std::fabs(parent->LocalToWorld().TransformVector({1, 0, 0}).x) : 1.0f;
    if (ppu <= 0 || parentScale <= 0 || pixels.w <= 0 || pixels.h <= 0) return std::nullopt;
    return engine::Vec2{pixels.w / ppu / parentScale, pixels.h / ppu / parentScale};
}

Measure MeasureTemplate(engine::Node& root, const engine::Node* aniNode) {
    Measure measure;
    measure.halfExtent = {0, 0};
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        engine::Node& child = *root.Child(i);
        // Tested before any active check, so a layer that is hidden now is still resized later.
        if (IsDimmingLayer(child, root.size)) {
            measure.dimming.push_back(&child);
            continue;
        }
        // Starting from identity leaves out the root's own transform, so the result doesn't depend
        // on an earlier scale.
        Walk(child, engine::Mat4::Identity(), aniNode, measure.halfExtent);
    }
    return measure;
}

float FitScale(engine::Vec2 halfExtent, engine::Vec2 visible, float most) {
    float scale = most;
    // A view that fits as it is keeps its size (a full-width banner stays full
    // width); one that must shrink or may grow keeps a margin to the edge.
    const auto room = [most](float half, float visibleHalf) {
        // With `most` 1 and a visible half of 360, contents of 360 get the full 360 and keep scale
        // 1; contents of 400 get 352 and scale to 0.88.
        return half * most > visibleHalf ? visibleHalf - EDGE_MARGIN : visibleHalf;
    };
    const float roomX = room(halfExtent.x, visible.x * 0.5f);
    const float roomY = room(halfExtent.y, visible.y * 0.5f);
    if (halfExtent.x > 0 && roomX > 0) scale = std::min(scale, roomX / halfExtent.x);
    if (halfExtent.y > 0 && roomY > 0) scale = std::min(scale, roomY / halfExtent.y);
    return scale;
}

void Apply(engine::Node& root, const Measure& measure, engine::Vec2 visible, float most) {
    const float scale = FitScale(measure.halfExtent, visible, most);
    root.localScale = {scale, scale, 1};
    // The root's scale also shrinks its layers, so their size is divided by it: 720 visible at
    // scale 0.88 needs about 818 units.
    const engine::Vec2 cover{visible.x / scale, visible.y / scale};
    root.size = cover;
    for (engine::Node* layer : measure.dimming) layer->size = cover;
}

}  // namespace Tessaroo::ViewFit
