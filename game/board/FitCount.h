#pragma once

#include "game/board/Coord.h"

namespace Tessaroo {

// Head positions where a piece fits, for the unique-fit hint.
struct FitCount {
    int count = 0;
    Coord last{-1, -1};  // the last fitting head in row-major order

    friend bool operator==(const FitCount&, const FitCount&) = default;
};

}  // namespace Tessaroo
