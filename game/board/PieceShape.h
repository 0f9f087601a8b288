#pragma once

#include <bit>
#include <cstdint>
#include <span>

#include "game/board/Coord.h"
#include "game/util/FixedList.h"

namespace Tessaroo {

// At most this many cells: the board owns nine preview cells and nine hints.
inline constexpr int MAX_PIECE_CELLS = 9;

using CoordList = FixedList<Coord, MAX_PIECE_CELLS>;

// A shape as the fit searches use it: integer offsets from the head cell in
// piece order, with the board masks worked out once.
class PieceShape {
public:
    PieceShape() = default;  // no cells: fits wherever a cell is free
    // Offsets in piece order; more than MAX_PIECE_CELLS is a logic error and
    // keeps only the first ones.
    explicit PieceShape(std::span<const Coord> cells);

    int CellCount() const { return static_cast<int>(_cells.size()); }
    const CoordList& Cells() const { return _cells; }

    // Head cells (bit = row * 8 + column) from which every cell lands on the board.
    std::uint64_t ValidHeads() const { return _validHeads; }

    // The cells with the head on (row, col), in piece order.
    CoordList At(int row, int col) const;
    CoordList At(Coord head) const { return At(head.x, head.y); }

    // The same cells as a mask: one shift of the shape's own mask. Defined for
    // the heads of ValidHeads() (every head a fit search gives); 0 elsewhere.
    std::uint64_t CellsAt(int headIndex) const {
        const auto valid = static_cast<std::uint64_t>(headIndex >= 0 && headIndex < 64) &
                           _validHeads >> (headIndex & 63);
        return (_mask << ((headIndex + _lead) & 63)) & (0 - valid);
    }
    std::uint64_t CellsAt(Coord head) const { return head.OnBoard() ? CellsAt(head.Index()) : 0; }
    // CellsAt without the test, for a head known to be one of ValidHeads().
    std::uint64_t CellsAtValid(int headIndex) const { return _mask << (headIndex + _lead); }

    // Every cell with its head on `head` lies on the board and is free. The
    // head itself is not tested separately.
    bool FitsAt(std::uint64_t occupied, Coord head) const;

    // Heads that the row-major search accepts: free, and every cell free.
    // A cell at bit distance d from a valid head lies on the board, so the
    // free mask rotated by d (not shifted) lines it up with the head; unused
    // rotations are 0. Always the same nine steps, so no branch to mispredict.
    std::uint64_t FitHeads(std::uint64_t occupied) const {
        static_assert(MAX_PIECE_CELLS == 9);
        const std::uint64_t free = ~occupied;
        const auto at = [&](int i) { return std::rotr(free, _rotation[i]); };
        // Paired, so the ANDs form a short tree rather than one long chain.
        const std::uint64_t a = (_validHeads & free) & (at(0) & at(1));
        const std::uint64_t b = (at(2) & at(3)) & (at(4) & at(5));
        const std::uint64_t c = (at(6) & at(7)) & at(8);
        return a & b & c;
    }

private:
    CoordList _cells;
    std::uint64_t _validHeads = ~0ULL;
    // Bit distance from the head to each cell, modulo 64, in piece order; 0 past the last.
    std::uint8_t _rotation[MAX_PIECE_CELLS] = {};
    // The cells with the head on bit -_lead: _lead is the smallest bit
    // distance from the head to a cell, so every valid head shifts it left.
    std::uint64_t _mask = 0;
    int _lead = 0;
};

}  // namespace Tessaroo
