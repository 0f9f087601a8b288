#pragma once

namespace Tessaroo {

// Points of one drop: the piece's cells plus 5 * L * (L + 1) for the L rows
// and columns it completes at once (10, 30, 60, 100, 150, 210 ...).
constexpr int DropPoints(int cellCount, int lines) {
    return cellCount + 5 * lines * (lines + 1);
}

}  // namespace Tessaroo
