#pragma once

#include <cstdint>

#include "game/board/Globals.h"
#include "game/util/FixedList.h"

namespace Tessaroo {

// The lines a previewed drop would complete.
struct LinePrediction {
    FixedList<int, Globals::ROW> clearRowList;  // in the order the target cells find them
    FixedList<int, Globals::COL> clearColList;
    // Occupied cells on those lines, to be raised (bit = row * 8 + column).
    // The target cells are not occupied yet and are not in it.
    std::uint64_t raised = 0;

    friend bool operator==(const LinePrediction&, const LinePrediction&) = default;
};

}  // namespace Tessaroo
