/*
 * Converts between world units and screen pixels for an orthographic view, and keeps the
 * renderer's camera list in step with the enabled state. The conversions start from PixelRect, the
 * viewport's share of the current screen size, and derive one scale from its height, so a wider
 * rectangle shows more world instead of stretching it. Nothing is cached, so a resize or a moved
 * node counts from the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FieldSet.h"

namespace engine {

namespace {
constexpr float MIN_SIZE = 1e-6f;  // a zero size would make every point the centre
}

Camera::~Camera() {
    // Normally OnDisable already did this; a node freed without its teardown must not dangle.
    if (_registered && GetNode()) GetApp().GetRenderer().RemoveCamera(this);
}

void Camera::OnEnable() {
    GetApp().GetRenderer().AddCamera(this);
    _registered = true;
}

void Camera::OnDisable() {
    GetApp().GetRenderer().RemoveCamera(this);
    _registered = false;
}

Rect Camera::PixelRect() const {
    const auto w = static_cast<float>(GetApp().ScreenWidth());
    const auto h = static_cast<float>(GetApp().ScreenHeight());
    return {viewport.x * w, viewport.y * h, viewport.w * w, viewport.h * h};
}

float Camera::PixelsPerUnit() const {
    // The size is half the height, hence the 2: a 600 pixel high rectangle at size 5 gives 60
    // pixels per unit.
    return PixelRect().h / (2 * std::max(orthographicSize, MIN_SIZE));
}

Affine2 Camera::WorldToScreen() const {
    const Rect r = PixelRect();
    const float ppu = r.h / (2 * std::max(orthographicSize, MIN_SIZE));
    const Vec3 centre = GetNode()->WorldPosition();
    // The offset puts the node's position at the middle of the pixel rectangle: at 60 pixels per
    // unit in an 800 wide rectangle from x 0, a camera at x 2 gets 400 - 120 = 280.
    return {ppu, 0, 0, ppu, r.x + r.w / 2 - centre.x * ppu, r.y + r.h / 2 - centre.y * ppu};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    return ScreenToWorldPoint(Vec3{screen.x, screen.y, 0});
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    const Rect r = PixelRect();
    const float ppu = r.h / (2 * std::max(orthographicSize, MIN_SIZE));
    const Vec3 centre = GetNode()->WorldPosition();
    // A rectangle without height has no scale to divide by, so x and y fall back to the camera's
    // centre.
    if (ppu <= 0) return {centre.x, centre.y, centre.z - s.z};
    return {centre.x + (s.x - (r.x + r.w / 2)) / ppu, centre.y + (s.y - (r.y + r.h / 2)) / ppu,
            centre.z - s.z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    return WorldToScreen().Apply({world.x, world.y});
}

float Camera::ViewDepth(Vec3 world) const {
    return GetNode()->WorldPosition().z - world.z;
}

void Camera::DescribeFields(FieldSet& fields) {
    fields.Field("orthographicSize", orthographicSize);
    fields.Field("depth", depth);
    // Data holds the mask as a signed int: -1 is every layer.
    int mask = static_cast<int>(cullingMask);
    fields.Field("cullingMask", mask);
    cullingMask = static_cast<std::uint32_t>(mask);
    std::vector<float> rect{viewport.x, viewport.y, viewport.w, viewport.h};
    fields.Field("viewport", rect);
    // Checked before viewport is assigned, so a list of the wrong length leaves the old rectangle
    // in place.
    if (rect.size() != 4) {
        throw std::invalid_argument("viewport: expected 4 numbers (x, y, width, height), found " +
                                    std::to_string(rect.size()));
    }
    viewport = {rect[0], rect[1], rect[2], rect[3]};
    fields.Field("clearColor", clearColor);
    fields.Field("clearsScreen", clearsScreen);
}

}  // namespace engine
