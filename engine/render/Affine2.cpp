/*
 * Composes, inverts and extracts 2D affine maps as six floats: a 2x2 part in columns (a, b) and
 * (c, d), plus an offset.
 */
#include "engine/render/Affine2.h"

#include <cmath>

namespace engine {

Affine2 operator*(const Affine2& l, const Affine2& r) {
    return {l.a * r.a + l.c * r.b, l.b * r.a + l.d * r.b,          l.a * r.c + l.c * r.d,
            l.b * r.c + l.d * r.d, l.a * r.tx + l.c * r.ty + l.tx, l.b * r.tx + l.d * r.ty + l.ty};
}

std::optional<Affine2> Affine2::Inverse() const {
    const float det = a * d - b * c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return std::nullopt;
    const float inv = 1.0f / det;
    Affine2 r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Needs the inverted 2x2 part stored just above: scale 2 with tx 6 gives r.a 0.5 and r.tx -3.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine2 Affine2::FromMat4(const Mat4& m) {
    return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]};
}

}  // namespace engine
