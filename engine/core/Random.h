#pragma once

#include <array>
#include <cstdint>

namespace engine {

namespace RandomDetail {

// Ranges up to this wide draw without a division: their rejection limit and
// remainder factor are worked out here once.
inline constexpr std::uint32_t SMALL_SPANS = 64;

struct SmallSpan {
    std::uint32_t limit = 0;   // (2^32 - span) % span: draws below it are rejected
    std::uint64_t factor = 0;  // ceil(2^64 / span), wrapping to 0 for span 1
};

constexpr std::array<SmallSpan, SMALL_SPANS + 1> MakeSmallSpans() {
    std::array<SmallSpan, SMALL_SPANS + 1> table{};
    for (std::uint32_t span = 1; span <= SMALL_SPANS; ++span) {
        table[span] = {static_cast<std::uint32_t>(0U - span) % span, ~0ULL / span + 1};
    }
    return table;
}
inline constexpr auto SMALL_SPAN = MakeSmallSpans();

// r % span for any 32-bit r: the fraction r / span scaled to 64 bits is
// factor * r (mod 2^64), and its top 32 bits after a multiply by span are
// the remainder. Here the 64 x 32 bit multiply is split so it needs no
// 128-bit type.
constexpr std::uint32_t SmallRemainderSplit(std::uint32_t r, std::uint32_t span) {
    const std::uint64_t fraction = SMALL_SPAN[span].factor * r;
    const std::uint64_t low = (fraction & 0xFFFFFFFFULL) * span;
    const std::uint64_t high = (fraction >> 32) * span;
    return static_cast<std::uint32_t>((high + (low >> 32)) >> 32);
}

// The same, in one widening multiply on the 64-bit CPUs that have one (a
// 32-bit target would emulate the 128-bit type in a call).
constexpr std::uint32_t SmallRemainder(std::uint32_t r, std::uint32_t span) {
#if defined(__SIZEOF_INT128__) && (defined(__x86_64__) || defined(__aarch64__))
    __extension__ using Wide = unsigned __int128;
    const std::uint64_t fraction = SMALL_SPAN[span].factor * r;
    return static_cast<std::uint32_t>((static_cast<Wide>(fraction) * span) >> 64);
#else
    return SmallRemainderSplit(r, span);
#endif
}

// Range(0, span - taken) of any generator with NextUInt and Range: the same
// draws and the same value. The remainders for the spans span, span - 1 and
// span - 2 are all worked out from the draw, so one whose `taken` (0, 1 or
// 2) comes late waits at most for the choice among them instead of for a
// table read and the multiplies. Other cases, and a draw the narrower span
// rejects, go to Range.
template <class Draws>
[[gnu::always_inline]] inline int RangeAfterTaking(Draws& draws, int span, int taken) {
    const int left = span - taken;
    if (taken < 0 || taken > 2 || left < 1 || span > static_cast<int>(SMALL_SPANS)) {
        return draws.Range(0, left);
    }
    const std::uint32_t r = draws.NextUInt();
    if (r < SMALL_SPAN[static_cast<std::uint32_t>(left)].limit) {
        return draws.Range(0, left);  // rejected: draws on, as Range would
    }
    const auto wide = static_cast<std::uint32_t>(span);
    const std::uint32_t rest0 = SmallRemainder(r, wide);
    const std::uint32_t rest1 = SmallRemainder(r, wide - 1);
    const std::uint32_t rest2 = SmallRemainder(r, (wide - 2) & (SMALL_SPANS - 1));
    // Compiled as branches, which the CPU mostly guesses right for a dealer;
    // a dealer measured slower with selects done by masks, which always wait.
    const std::uint32_t rest12 = taken == 1 ? rest1 : rest2;
    return static_cast<int>(taken == 0 ? rest0 : rest12);
}

}  // namespace RandomDetail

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
    // Range(0, span - taken); see RandomDetail::RangeAfterTaking.
    [[gnu::always_inline]] int RangeAfterTaking(int span, int taken) {
        return RandomDetail::RangeAfterTaking(*this, span, taken);
    }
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
    if (span <= RandomDetail::SMALL_SPANS) {
        // The same draws and the same value, without the two divisions.
        const std::uint32_t smallLimit = RandomDetail::SMALL_SPAN[span].limit;
        std::uint32_t r;
        do {
            r = NextUInt();
        } while (r < smallLimit);
        return minInclusive + static_cast<int>(RandomDetail::SmallRemainder(r, span));
    }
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
