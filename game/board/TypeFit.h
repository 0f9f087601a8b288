#pragma once

#include "game/board/ShapeCatalogue.h"
#include "game/board/ShapeTurn.h"
#include "game/util/FixedList.h"

namespace Tessaroo {

// Fit questions asked by piece type, for any board with CanPlace(PieceShape).
struct TypeFit {
    // Whether a piece of `type` fits anywhere; a type outside the catalogue never does.
    template <class Board>
    static bool CanPlace(const Board& board, const ShapeCatalogue& catalogue, int type) {
        const PieceShape* shape = catalogue.Shape(type);
        return shape != nullptr && board.CanPlace(*shape);
    }

    // Whether any quarter turn of `type` fits, following the rotation map
    // until a type repeats.
    template <class Board>
    static bool RotatedAllCanPlace(const Board& board, const ShapeCatalogue& catalogue, int type) {
        FixedList<int, 8> seen;
        int t = type;
        while (!seen.contains(t) && seen.size() < seen.capacity()) {
            seen.push_back(t);
            if (CanPlace(board, catalogue, t)) {
                return true;
            }
            t = ShapeTurn::TurnedType(t);
        }
        return false;
    }
};

}  // namespace Tessaroo
