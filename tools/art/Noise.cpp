/*
 * Makes repeatable noise from a seed. Hash gives each lattice point a fixed number, Value blends
 * the four around a point, and Fbm sums several scales of Value.
 */
#include "Noise.h"

#include <cmath>

namespace Tessaroo::Art {

namespace {

std::uint32_t Mix32(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join without a visible
// crease.
float Quintic(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

}  // namespace

float Noise::Hash(std::int32_t ix, std::int32_t iy) const {
    const std::uint32_t h = Mix32(static_cast<std::uint32_t>(ix) * 0x8da6b343U ^
                                  Mix32(static_cast<std::uint32_t>(iy) * 0xd8163841U ^ _seed));
    // Keeps 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float Noise::Value(float x, float y) const {
    // Floor, unlike a plain cast, works below zero: -0.25 falls in cell -1 at 0.75.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const float tx = Quintic(x - fx);
    const float ty = Quintic(y - fy);
    const float a = Hash(ix, iy);
    const float b = Hash(ix + 1, iy);
    const float c = Hash(ix, iy + 1);
    const float d = Hash(ix + 1, iy + 1);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float Noise::Fbm(float x, float y, int octaves) const {
    float sum = 0;
    float weight = 0.5f;
    float total = 0;
    for (int i = 0; i < octaves; ++i) {
        // The offset keeps octaves from sharing the lattice origin.
        sum += weight * Value(x + 31.7f * static_cast<float>(i), y - 17.3f * static_cast<float>(i));
        total += weight;
        x *= 2.03f;
        y *= 2.03f;
        weight *= 0.5f;
    }
    // Dividing by the weights used keeps the range: three octaves total 0.875. With no octaves the
    // result is the middle value.
    return total > 0 ? sum / total : 0.5f;
}

}  // namespace Tessaroo::Art
