#pragma once

#include <utility>
#include <vector>

namespace Tessaroo {

// How pieces turn: the rotation map between types, and quarter turns of a
// shape given as (row, column) cells, for checking the map against the shapes.
struct ShapeTurn {
    using Cells = std::vector<std::pair<int, int>>;

    // The type a piece becomes after a clockwise quarter turn. Types outside
    // 1 to 42 (and the symmetric 9 and 18) map to themselves.
    static int TurnedType(int blockType);

    // Moved so the smallest row and column are 0, and sorted: two shapes
    // look the same exactly when their normal forms are equal.
    static Cells Normalised(Cells cells);
    // Clockwise as the player sees it (rows grow downward): a cell to the
    // right of the centre moves below it. Normalised.
    static Cells QuarterTurn(const Cells& cells);
};

}  // namespace Tessaroo
