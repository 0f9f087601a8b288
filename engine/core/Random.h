#pragma once

#include <cstdint>

namespace engine {

// The game's one random generator (PCG32). Same seed, same sequence, on
// every platform: the ranges below do their own arithmetic rather than rely
// on the standard library's distributions, which differ between vendors.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint32_t NextUInt();
    // An integer in [minInclusive, maxExclusive); min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value();  // [0, 1]

private:
    std::uint64_t _state = 0;
    std::uint64_t _inc = 0;
};

}  // namespace engine
