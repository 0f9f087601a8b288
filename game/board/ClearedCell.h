#pragma once

#include "game/board/Coord.h"

namespace Tessaroo {

// One cell of a cleared line.
struct ClearedCell {
    Coord coord;
    // Distance along the line to the nearest dropped cell, capped at 7; even
    // and odd indexes fall in two waves.
    int clearIndex = 0;
    // The cell had ice: it stays on the board and its ice weakens instead.
    bool keepsIce = false;

    friend bool operator==(const ClearedCell&, const ClearedCell&) = default;
};

}  // namespace Tessaroo
