#pragma once

#include <algorithm>
#include <cmath>

#include "game/board/Globals.h"

namespace Tessaroo {

// The middle rows a revival clears: k rows starting at ROW/2 - h, where h is
// k / 2 rounded half to even (k = 1: row 4; 2: 3-4; 3: 2-4; 4: 2-5; 5: 2-6).
struct RevivalRows {
    int first = 0;  // inclusive
    int end = 0;    // exclusive

    // Clamped to the board, so a large k empties every row instead of
    // running off it.
    static RevivalRows For(int k) {
        if (k <= 0) {
            return {Globals::ROW / 2, Globals::ROW / 2};
        }
        const int h = static_cast<int>(std::nearbyint(k * 0.5));
        const int first = Globals::ROW / 2 - h;
        const int end = Globals::ROW / 2 + k - h;
        return {std::max(first, 0), std::min(end, Globals::ROW)};
    }

    bool Contains(int row) const { return row >= first && row < end; }
};

}  // namespace Tessaroo
