#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {

// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The map that applies `right` first, then `left`.
    friend Affine2 operator*(const Affine2& left, const Affine2& right);
    // Nothing for a map that flattens the plane (a zero size or scale).
    std::optional<Affine2> Inverse() const;
    // The x/y part of a 3D transform; orthographic views drop z.
    static Affine2 FromMat4(const Mat4& m);
    static Affine2 Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine2 Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
};

}  // namespace engine
