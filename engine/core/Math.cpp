/*
 * Builds, combines, applies and inverts the affine matrices that place nodes. Elements are stored
 * by column: 0..2, 4..6 and 8..10 are the turned and scaled axes, 12..14 the translation. The
 * bottom row is taken to be 0, 0, 0, 1 and is not read when transforming or inverting.
 */
#include "engine/core/Math.h"

namespace engine {

namespace {
constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;
}

Mat4 Mat4::TRS(Vec3 t, Vec3 e, Vec3 s) {
    const float cx = std::cos(e.x * DEG_TO_RAD), sx = std::sin(e.x * DEG_TO_RAD);
    const float cy = std::cos(e.y * DEG_TO_RAD), sy = std::sin(e.y * DEG_TO_RAD);
    const float cz = std::cos(e.z * DEG_TO_RAD), sz = std::sin(e.z * DEG_TO_RAD);
    // R = Ry * Rx * Rz, columns are the rotated basis vectors.
    const float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
    const float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
    const float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
    Mat4 r;
    // Each axis column is multiplied by its own scale, so scaling happens before turning. With
    // only z at 90 degrees and scale 1, the x axis becomes (0, 1, 0).
    r.m[0] = r00 * s.x, r.m[1] = r10 * s.x, r.m[2] = r20 * s.x, r.m[3] = 0;
    r.m[4] = r01 * s.y, r.m[5] = r11 * s.y, r.m[6] = r21 * s.y, r.m[7] = 0;
    r.m[8] = r02 * s.z, r.m[9] = r12 * s.z, r.m[10] = r22 * s.z, r.m[11] = 0;
    r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z, r.m[15] = 1;
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            // Row of a times column of b, so the product applies b first and then a: a parent goes
            // on the left of its child.
            for (int k = 0; k < 4; ++k) v += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = v;
        }
    }
    return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves the translation out, as directions and offsets have no place.
Vec3 Mat4::TransformVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::Inverse() const {
    // Invert the 3x3 linear part, then the translation.
    const float a = m[0], b = m[4], c = m[8];
    const float d = m[1], e = m[5], f = m[9];
    const float g = m[2], h = m[6], i = m[10];
    // Cofactors of the first row; they give the determinant and also the first column of the
    // inverse.
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    // The limit is on the determinant, not on one scale: 0.00001 on all three axes gives about
    // 1e-15 and counts as singular.
    if (std::fabs(det) < 1e-12f) return Identity();
    const float inv = 1.0f / det;
    Mat4 r;
    r.m[0] = A * inv, r.m[4] = -(b * i - c * h) * inv, r.m[8] = (b * f - c * e) * inv;
    r.m[1] = B * inv, r.m[5] = (a * i - c * g) * inv, r.m[9] = -(a * f - c * d) * inv;
    r.m[2] = C * inv, r.m[6] = -(a * h - b * g) * inv, r.m[10] = (a * e - b * d) * inv;
    r.m[3] = r.m[7] = r.m[11] = 0, r.m[15] = 1;
    // Undoing p = L * q + t gives q = L⁻¹ * p - L⁻¹ * t, so the inverted 3x3 part must be filled
    // in before this.
    const Vec3 t = r.TransformVector({m[12], m[13], m[14]});
    r.m[12] = -t.x, r.m[13] = -t.y, r.m[14] = -t.z;
    return r;
}

}  // namespace engine
