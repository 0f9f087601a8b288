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
    std::uint64_t FitHeads(std::uint64_t occupied) const {
        return FitAnchors(occupied) << _headShift;
    }
    // Whether there is one, without moving the answer back to the heads.
    bool AnyFits(std::uint64_t occupied) const { return FitAnchors(occupied) != 0; }

private:
    // The points a fit needs free: the head and the cells. Five cover every
    // catalogue shape but the largest, so a fit takes five steps, and a
    // larger shape (a rare type, so a rarely missed guess) four more.
    static constexpr int SHORT_POINTS = 5;
    static constexpr int MAX_POINTS = MAX_PIECE_CELLS + 1;

    // The same search from the lowest point (the anchor): every other point
    // lies a bit distance e >= 0 above it, so the free mask shifted down by
    // e lines it up with the anchor. Shifts, unlike rotations, need no
    // count register on CPUs with BMI2, and unused steps shift by 0.
    std::uint64_t FitAnchors(std::uint64_t occupied) const {
        static_assert(MAX_POINTS == 10);
        const std::uint64_t free = ~occupied;
        const auto at = [&](int i) { return free >> _pointShift[i]; };
        // Paired, so the ANDs form a short tree rather than one long chain.
        std::uint64_t fits = (_validAnchors & free) & (at(1) & at(2)) & (at(3) & at(4));
        if (_points > SHORT_POINTS) [[unlikely]] {
            fits &= (at(5) & at(6)) & (at(7) & at(8)) & at(9);
        }
        return fits;
    }

    CoordList _cells;
    std::uint64_t _validHeads = ~0ULL;
    // The anchors of the valid heads; each head lies _headShift bits above its anchor.
    std::uint64_t _validAnchors = ~0ULL;
    int _headShift = 0;
    // Bit distance from the anchor to each point, ascending (the anchor's
    // own 0 first); 0 past the last.
    std::uint8_t _pointShift[MAX_POINTS] = {};
    int _points = 1;
    // The cells with the head on bit -_lead: _lead is the smallest bit
    // distance from the head to a cell, so every valid head shifts it left.
    std::uint64_t _mask = 0;
    int _lead = 0;
};

}  // namespace Tessaroo
