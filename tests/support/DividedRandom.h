#pragma once

#include <cstdint>
#include <vector>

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

// The generator's raw draws given in advance, many of them small enough for
// a range to reject, with the divided range over them.
class ScriptedDraws {
public:
    explicit ScriptedDraws(std::vector<std::uint32_t> draws) : _draws(std::move(draws)) {}
    std::uint32_t NextUInt() { return _draws[_next++ % _draws.size()]; }
    int Range(int minInclusive, int maxExclusive) {
        return DividedRange(*this, minInclusive, maxExclusive);
    }
    // The engine's two-part range over these draws, so a dealer's draws use it.
    int RangeAfterTaking(int span, int taken) {
        return engine::RandomDetail::RangeAfterTaking(*this, span, taken);
    }
    std::size_t Taken() const { return _next; }

private:
    std::vector<std::uint32_t> _draws;
    std::size_t _next = 0;
};

}  // namespace testsupport
