#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Tessaroo {

// a + b held at the ends of the 32-bit range instead of wrapping: counters a
// player can push far (coins, scores) stop at the limit.
constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace Tessaroo
