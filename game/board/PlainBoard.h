/*
 * Holds a board as a grid of cells that are occupied or free and may carry ice. Queries read the
 * grid directly, so nothing else has to be kept in step when a cell changes. A full turn is Drop
 * followed by BreakIce on the result's iceHit, since Drop leaves the ice on cleared lines at its
 * old strength.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "game/board/BoardCellList.h"
#include "game/board/ClearResult.h"
#include "game/board/Coord.h"
#include "game/board/FitCount.h"
#include "game/board/IceLayout.h"
#include "game/board/LinePrediction.h"
#include "game/board/PieceShape.h"

namespace Tessaroo {

// The board's rules written as the plain row-major loops over an 8 x 8 array.
// Too slow for play; kept as the reference BoardMask must agree with, so the
// interface mirrors BoardMask's (see there for the contracts).
class PlainBoard {
public:
    PlainBoard() = default;
    static PlainBoard FromMasks(std::uint64_t occupied, std::uint64_t iceFull = 0,
                                std::uint64_t iceHalf = 0);

    std::uint64_t Occupied() const;
    std::uint64_t IceFull() const;
    std::uint64_t IceHalf() const;

    bool CanPlaceByCoords(Coord coords) const;
    bool IsOccupied(Coord coords) const;
    int GetIceState(Coord coords) const;
    void SetIceState(Coord coords, int iceState);

    std::uint64_t FitHeads(const PieceShape& shape) const;
    bool CanPlace(const PieceShape& shape) const;
    std::optional<Coord> FirstFit(const PieceShape& shape) const;
    FitCount CountFits(const PieceShape& shape) const;
    bool FitsAt(const PieceShape& shape, Coord head) const;

    void Place(std::span<const Coord> cells);
    ClearResult ClearLine(std::span<const Coord> coordsList);
    // The same list goes to both steps, as ClearLine looks only at lines through the cells it is
    // given.
    ClearResult Drop(std::span<const Coord> coordsList) {
        Place(coordsList);
        return ClearLine(coordsList);
    }
    LinePrediction PredictLines(std::span<const Coord> targets) const;
    static int GetClearIndex(int row, int col, std::span<const Coord> coordsList);
    void BreakIce(std::uint64_t cells);

    BoardCellList ClearByRowCells(int k) const;
    BoardCellList ClearByRow(int k);
    void ClearBoard();
    BoardCellList SeedIce(const IceLayout& layout);

private:
    struct Cell {
        bool occupied = false;
        // 0 none, 1 half, 2 full; above 0 only while occupied, a rule every writer of the grid
        // keeps.
        int ice = 0;
    };
    // The row must be on the board, as it indexes the grid unchecked.
    bool RowFull(int row) const;
    bool ColFull(int col) const;

    std::array<std::array<Cell, Globals::COL>, Globals::ROW> _grid{};
};

}  // namespace Tessaroo
