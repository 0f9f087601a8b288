#pragma once

#include <cstdint>

namespace engine {

// The game's one random generator (PCG32). Same seed, same sequence, on
// every platform: the ranges below do their own arithmetic rather than rely
// on the standard library's distributions, which differ between vendors.
// All inline, so the rules core and its tools use it without the engine library.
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

inline void Random::Seed(std::uint64_t seed) {
    _state = 0;
    _inc = (seed << 1u) | 1u;
    NextUInt();
    _state += seed;
    NextUInt();
}

inline std::uint32_t Random::NextUInt() {
    const std::uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

inline int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint32_t limit = static_cast<std::uint32_t>(-span) % span;
    std::uint32_t r;
    do {
        r = NextUInt();
    } while (r < limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

inline float Random::Value() {
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>(0xFFFFFF);
}

inline float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
