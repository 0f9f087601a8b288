#pragma once

#include <span>

#include "game/board/PieceShape.h"

namespace Tessaroo {

class WoodGrid;

// What the board needs of a dragged piece: its slot, its shape and its cell
// objects, and a way to tell it the cells now lie on the board. The piece
// handling implements it.
class BoardPiece {
public:
    virtual ~BoardPiece() = default;

    virtual int Index() const = 0;
    // Offsets from the head cell, in piece order.
    virtual const PieceShape& GetShape() const = 0;
    // The cell objects, in the shape's order.
    virtual std::span<WoodGrid* const> GetGridsList() const = 0;
    // The board took the cells: the piece empties itself and returns to its slot.
    virtual void AfterDrop() = 0;

    CoordList GetRelativeCoordsList(int row, int col) const { return GetShape().At(row, col); }
};

}  // namespace Tessaroo
