#pragma once

#include <cstdint>

namespace Tessaroo::Art {

// Seeded value noise. Integer hashing only, so a seed paints the same
// pixels on every machine and every run.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _seed(seed) {}

    // Smooth noise in [0, 1] with one feature per unit.
    float Value(float x, float y) const;
    // Octaves of Value, each twice as fine and half as strong, in [0, 1].
    float Fbm(float x, float y, int octaves) const;
    // A fixed pseudo-random number in [0, 1) for an integer pair.
    float Hash(std::int32_t ix, std::int32_t iy) const;

private:
    std::uint32_t _seed;
};

}  // namespace Tessaroo::Art
