#pragma once

#include "game/board/Coord.h"
#include "game/board/Globals.h"
#include "game/util/FixedList.h"

namespace Tessaroo {

// Any set of board cells, in row-major order unless said otherwise.
using BoardCellList = FixedList<Coord, Globals::ROW * Globals::COL>;

}  // namespace Tessaroo
