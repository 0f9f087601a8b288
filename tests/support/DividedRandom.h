#pragma once

#include <cstdint>

#include "engine/core/Random.h"

namespace testsupport {

// The range of the game's generator as first written, two divisions and all,
// over any source of raw 32-bit draws: what the dealt pieces of saved rounds
// and replays came from, so every faster way of drawing must give its values.
template <class Draws>
int DividedRange(Draws& draws, int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    const std::uint32_t limit = static_cast<std::uint32_t>(-span) % span;
    std::uint32_t r;
    do {
        r = draws.NextUInt();
    } while (r < limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

// The game's generator with that range.
class DividedRandom {
public:
    explicit DividedRandom(std::uint64_t seed) : _random(seed) {}

    int Range(int minInclusive, int maxExclusive) {
        return DividedRange(_random, minInclusive, maxExclusive);
    }
    std::uint32_t NextUInt() { return _random.NextUInt(); }

private:
    engine::Random _random;
};

}  // namespace testsupport
