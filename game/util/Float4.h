#pragma once

namespace Tessaroo {

// A colour as four floats (r, g, b, a).
struct Float4 {
    float r = 1, g = 1, b = 1, a = 1;
    friend constexpr bool operator==(Float4 a, Float4 b) = default;
};

}  // namespace Tessaroo
