#pragma once

#include <cstdint>

#include "Noise.h"

namespace Tessaroo::Art {

// A seeded sequence of numbers for presets that scatter things (cracks,
// sparkles); the same seed always scatters them the same way.
class RandomStream {
public:
    explicit RandomStream(std::uint32_t seed) : _noise(seed) {}

    float Next() { return _noise.Hash(_index++, 977); }
    float Range(float low, float high) { return low + (high - low) * Next(); }

private:
    Noise _noise;
    std::int32_t _index = 0;
};

}  // namespace Tessaroo::Art
