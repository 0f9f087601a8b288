/*
 * Small value types for positions, colours, rectangles and transforms, copied freely and owning
 * nothing. The vector operators work field by field and feed the interpolation helpers, while the
 * matrix carries points and directions between spaces. Equality is exact on floats, with no
 * tolerance.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    // Multiplies field by field; this is neither a dot nor a cross product.
    friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    // t is not clamped, so values outside 0..1 go past the ends: from 2 to 4 with t = 1.5 gives 5.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    // Order matters: x cross y is z, and swapping the two flips the sign.
    static Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color a, Color b) = default;
    static Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
};

// Axis-aligned rectangle: origin at its lower-left corner.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // The left and lower edges are inside, the right and upper ones outside, so rectangles side by
    // side don't both claim a shared edge. With x = 0 and w = 10, 0 is in and 10 is out; zero
    // width or height contains nothing.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    friend bool operator==(Rect a, Rect b) = default;
};

// Column-major 4x4 affine transform; only what node transforms need.
struct Mat4 {
    // Starts as the identity; the last four numbers are the translation column, not a row.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    // Translation * RotationY * RotationX * RotationZ * Scale, rotations in degrees.
    static Mat4 TRS(Vec3 t, Vec3 eulerDegrees, Vec3 s);
    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 TransformVector(Vec3 v) const;
    Vec3 Translation() const { return {m[12], m[13], m[14]}; }
    // Inverse of an affine matrix; a singular one (a zero scale) gives the identity.
    Mat4 Inverse() const;
};

}  // namespace engine
