#pragma once

#include "SimMove.h"
#include "game/board/BoardMask.h"
#include "game/board/ShapeCatalogue.h"

namespace Tessaroo {

// A one-move-deep player. Of all drops now possible it takes the one that
// keeps the other waiting pieces placeable, then scores most, then leaves
// the fewest enclosed free cells, then the fewest cells; ties go to the
// first found in slot and row-major order.
struct GreedyBot {
    static SimMove Choose(const BoardMask& board, const SimTray& tray,
                          const ShapeCatalogue& catalogue);
};

}  // namespace Tessaroo
