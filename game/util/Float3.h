#pragma once

namespace Tessaroo {

// Three floats (a position or a scale) without pulling in the engine's maths.
struct Float3 {
    float x = 0, y = 0, z = 0;
    friend constexpr bool operator==(Float3 a, Float3 b) = default;
};

}  // namespace Tessaroo
