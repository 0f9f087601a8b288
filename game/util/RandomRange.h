#pragma once

#include <concepts>

namespace Tessaroo {

// Anything that draws like the engine's generator: Range(min, max) gives a
// uniform integer in [min, max). The rules take it as a template parameter so
// they never include an engine header and tests can script the draws.
template <class R>
concept RandomRange = requires(R& random, int minInclusive, int maxExclusive) {
    { random.Range(minInclusive, maxExclusive) } -> std::convertible_to<int>;
};

}  // namespace Tessaroo
