#pragma once

#include <cstdint>

#include "engine/core/Random.h"

namespace testsupport {

// The game's generator with its range as first written, two divisions and
// all: what the dealt pieces of saved rounds and replays came from, so every
// faster way of drawing must give its values.
class DividedRandom {
public:
    explicit DividedRandom(std::uint64_t seed) : _random(seed) {}

    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        const auto span =
            static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        const std::uint32_t limit = static_cast<std::uint32_t>(-span) % span;
        std::uint32_t r;
        do {
            r = _random.NextUInt();
        } while (r < limit);
        return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
    }
    std::uint32_t NextUInt() { return _random.NextUInt(); }

private:
    engine::Random _random;
};

}  // namespace testsupport
