#pragma once

#include <cstdint>

#include "engine/core/Random.h"

namespace Tessaroo {

// 64 random bits, as the board property tests and benchmarks draw their
// boards: a board mask from two draws of the game's generator.
inline std::uint64_t RandomBits(engine::Random& random) {
    return static_cast<std::uint64_t>(random.NextUInt()) << 32 | random.NextUInt();
}

}  // namespace Tessaroo
