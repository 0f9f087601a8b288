#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <span>

#include "game/board/BoardCellList.h"
#include "game/board/BoardLines.h"
#include "game/board/ClearMasks.h"
#include "game/board/ClearResult.h"
#include "game/board/Coord.h"
#include "game/board/DropPoints.h"
#include "game/board/FitCount.h"
#include "game/board/IceLayout.h"
#include "game/board/LinePrediction.h"
#include "game/board/PieceShape.h"

namespace Tessaroo {

// The board's rules on 64-bit masks (bit = row * 8 + column): occupancy,
// full ice and half ice. Every answer, and every order, is the one of the
// row-major loops in PlainBoard, which the tests hold it to.
//
// Ice cells are occupied cells; the ice masks never hold a free cell.
class BoardMask {
public:
    BoardMask() = default;
    static BoardMask FromMasks(std::uint64_t occupied, std::uint64_t iceFull = 0,
                               std::uint64_t iceHalf = 0) {
        BoardMask board;
        board._occupied = occupied;
        board._iceFull = iceFull & occupied;
        board._iceHalf = iceHalf & occupied & ~board._iceFull;
        return board;
    }

    std::uint64_t Occupied() const { return _occupied; }
    std::uint64_t IceFull() const { return _iceFull; }
    std::uint64_t IceHalf() const { return _iceHalf; }

    // The cell test: on the board and free. Ice refuses a piece like wood.
    bool CanPlaceByCoords(Coord coords) const {
        return coords.OnBoard() && (_occupied >> coords.Index() & 1ULL) == 0;
    }
    bool IsOccupied(Coord coords) const { return coords.OnBoard() && !CanPlaceByCoords(coords); }
    // 2 full ice, 1 half ice, 0 none (also for free and off-board cells).
    int GetIceState(Coord coords) const;
    // On an occupied cell: values above 2 count as 2, 0 or below as none.
    // A free cell has no ice, so it is left alone.
    void SetIceState(Coord coords, int iceState);

    // Fit search, rows 0 to 7 and within a row columns 0 to 7: a head must be
    // free and every cell of the shape placed from it must be on the board
    // and free.
    std::uint64_t FitHeads(const PieceShape& shape) const { return shape.FitHeads(_occupied); }
    bool CanPlace(const PieceShape& shape) const { return shape.AnyFits(_occupied); }
    std::optional<Coord> FirstFit(const PieceShape& shape) const;
    FitCount CountFits(const PieceShape& shape) const;
    // The preview's test of one head: only the shape's cells are tested.
    bool FitsAt(const PieceShape& shape, Coord head) const { return shape.FitsAt(_occupied, head); }

    // The on-board entries of a list as a mask.
    static std::uint64_t CellsMask(std::span<const Coord> cells);

    // Occupies the cells as plain wood; off-board cells are ignored.
    void Place(std::span<const Coord> cells) { PlaceMask(CellsMask(cells)); }
    void PlaceMask(std::uint64_t cells) {
        _occupied |= cells;
        _iceFull &= ~cells;
        _iceHalf &= ~cells;
    }

    // The full rows and columns that hold one of `placed` (cells already on
    // the board): the only lines a drop examines.
    CompletedLines LinesThrough(std::uint64_t placed) const {
        return LinesThrough(_occupied, placed);
    }
    static CompletedLines LinesThrough(std::uint64_t occupied, std::uint64_t placed) {
        return {BoardLines::FullRowHeads(occupied) & BoardLines::RowHeads(placed),
                BoardLines::FullColHeads(occupied) & BoardLines::ColHeads(placed)};
    }
    // The lines that placing `piece` would complete, without placing it.
    CompletedLines PredictMask(std::uint64_t piece) const {
        return LinesThrough(_occupied | piece, piece);
    }

    // The line clear of ClearLine on masks: the lines through `placed` (cells
    // already on the board) leave it, but for their ice cells.
    ClearMasks ClearMask(std::uint64_t placed) {
        ClearMasks result;
        result.lines = LinesThrough(placed);
        result.cells = result.lines.Cells();
        result.iceHit = result.cells & (_iceFull | _iceHalf);
        result.lineCount = result.lines.Count();
        result.points = DropPoints(BoardLines::CellCount(placed), result.lineCount);
        _occupied &= ~(result.cells & ~result.iceHit);
        return result;
    }
    // PlaceMask, then ClearMask: one drop.
    ClearMasks DropMask(std::uint64_t piece) {
        PlaceMask(piece);
        return ClearMask(piece);
    }
    // A drop of `shape` on a head of its ValidHeads().
    ClearMasks Drop(const PieceShape& shape, Coord head) { return DropMask(shape.CellsAt(head)); }

    // Clears the rows and columns completed by `coordsList`, the cells just
    // placed in piece order (off-board entries are ignored). Plain cells are
    // freed at once; ice cells stay and are listed in iceHit, for BreakIce.
    ClearResult ClearLine(std::span<const Coord> coordsList);
    // Place, then ClearLine: one drop.
    ClearResult Drop(std::span<const Coord> coordsList) {
        Place(coordsList);
        return ClearLine(coordsList);
    }

    // The lines that placing `targets` would complete, without placing them.
    // Off-board entries are ignored.
    LinePrediction PredictLines(std::span<const Coord> targets) const;

    // Distance along its line from a cleared cell to the nearest placed cell,
    // at most 7.
    static int GetClearIndex(int row, int col, std::span<const Coord> coordsList);

    // One level of ice off each listed cell: full becomes half, half none.
    void BreakIce(std::uint64_t cells) {
        _iceHalf = (_iceHalf & ~cells) | (_iceFull & cells);
        _iceFull &= ~cells;
    }

    // The occupied cells of the revival rows, row-major.
    BoardCellList ClearByRowCells(int k) const;
    // The revival clear: those cells lose their ice and leave the board.
    BoardCellList ClearByRow(int k);

    void ClearBoard() { *this = BoardMask(); }

    // Occupies each free cell whose layout entry is above 0 with that ice;
    // returns the seeded cells, row-major.
    BoardCellList SeedIce(const IceLayout& layout);

private:
    std::uint64_t _occupied = 0;
    std::uint64_t _iceFull = 0;
    std::uint64_t _iceHalf = 0;
};

}  // namespace Tessaroo
