#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Affine2.h"

namespace engine {

// An orthographic camera looking down -z. Its node's world position is the
// centre of the view; the node's rotation and scale are not used. While
// enabled it is registered with the renderer, which draws cameras by
// ascending depth.
class Camera : public Behaviour {
public:
    ~Camera() override;

    float orthographicSize = 5;  // half the visible height, world units
    float depth = 0;
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n draws nodes on layer n
    Rect viewport{0, 0, 1, 1};                // fraction of the screen
    Color clearColor{0, 0, 0, 1};
    bool clearsScreen = true;  // false overlays the cameras drawn before it

    // Asked for every drawn node and camera each frame, so it is inline.
    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0;
    }
    Rect PixelRect() const;
    // Screen pixels per world unit, the same along both axes.
    float PixelsPerUnit() const;
    // A screen point at the camera's own depth.
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    // A screen point (x, y) at z units in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screenAndDepth) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    // How far in front of the camera a world point lies.
    float ViewDepth(Vec3 world) const;
    // World x/y to screen pixels for this frame's camera position.
    Affine2 WorldToScreen() const;

    void DescribeFields(FieldSet& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _registered = false;
};

}  // namespace engine
