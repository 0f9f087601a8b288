#pragma once

#include "game/board/Globals.h"

namespace Tessaroo {

// A board cell or a shape offset: x is the row (0 at the top, downward),
// y the column (0 at the left, rightward). Every coordinate list of the game
// is in this order.
struct Coord {
    int x = 0;
    int y = 0;

    constexpr bool OnBoard() const {
        return x >= 0 && y >= 0 && x < Globals::ROW && y < Globals::COL;
    }
    // Bit / array index of an on-board cell: row-major.
    constexpr int Index() const { return x * Globals::COL + y; }
    static constexpr Coord FromIndex(int index) {
        return {index / Globals::COL, index % Globals::COL};
    }

    friend constexpr bool operator==(Coord a, Coord b) = default;
};

}  // namespace Tessaroo
