/*
 * Turns pieces clockwise in two independent ways: TurnedType looks up the next type in a constant
 * table, while QuarterTurn computes the turned cells and hands them to Normalised so that results
 * can be compared directly. The table agrees with a shape when its computed turn equals the normal
 * form of the type the table names.
 */
#include "game/board/ShapeTurn.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace Tessaroo {

namespace {

// Index = source type; the cycles are the quarter turns of one shape.
constexpr std::array<int, 43> ROTATE_MAP = {
    0,                               // 0: single cell
    2,  1,                           // 1, 2
    4,  5,  6,  3,                   // 3 to 6
    8,  7,                           // 7, 8
    9,                               // 9: square
    11, 10,                          // 10, 11
    13, 12,                          // 12, 13
    15, 16, 17, 14,                  // 14 to 17
    18,                              // 18: big square
    24, 25, 26, 23, 20, 21, 22, 19,  // 19 to 26
    30, 29, 27, 28,                  // 27 to 30
    33, 34, 31, 32,                  // 31 to 34
    37, 38, 36, 35,                  // 35 to 38
    42, 41, 39, 40,                  // 39 to 42
};

}  // namespace

int ShapeTurn::TurnedType(int blockType) {
    // Type 0, negative values and anything past 42 come back unchanged, so the cast below never
    // sees a value outside the table.
    if (blockType < 1 || blockType >= static_cast<int>(ROTATE_MAP.size())) {
        return blockType;
    }
    return ROTATE_MAP[static_cast<std::size_t>(blockType)];
}

ShapeTurn::Cells ShapeTurn::Normalised(Cells cells) {
    if (cells.empty()) {
        return cells;
    }
    int minRow = cells.front().first;
    int minCol = cells.front().second;
    for (const auto& [r, c] : cells) {
        minRow = std::min(minRow, r);
        minCol = std::min(minCol, c);
    }
    for (auto& [r, c] : cells) {
        r -= minRow;
        c -= minCol;
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

ShapeTurn::Cells ShapeTurn::QuarterTurn(const Cells& cells) {
    Cells turned;
    for (const auto& [r, c] : cells) {
        // For example {(0,0), (1,0), (1,1)} turns into {(0,0), (0,-1), (1,-1)}, which Normalised
        // shifts one column right and sorts to {(0,0), (0,1), (1,0)}.
        turned.emplace_back(c, -r);
    }
    return Normalised(turned);
}

}  // namespace Tessaroo
