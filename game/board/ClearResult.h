#pragma once

#include <cstdint>

#include "game/board/ClearedCell.h"
#include "game/board/Globals.h"
#include "game/util/FixedList.h"

namespace Tessaroo {

// What a drop's line clear did.
struct ClearResult {
    // Completed rows and columns in the order the dropped cells found them.
    FixedList<int, Globals::ROW> rows;
    FixedList<int, Globals::COL> cols;
    // Every cell of those lines once, in row-major order.
    FixedList<ClearedCell, Globals::ROW * Globals::COL> cells;
    int lines = 0;   // rows + columns
    int points = 0;  // the whole score of the drop
    // Index, in piece order, of the first dropped cell on a cleared line (where
    // the score effect shows); -1 when nothing was cleared.
    int effectCell = -1;
    // Cleared cells that kept their place because of ice (bit = row * 8 + column).
    std::uint64_t iceHit = 0;

    friend bool operator==(const ClearResult&, const ClearResult&) = default;
};

}  // namespace Tessaroo
