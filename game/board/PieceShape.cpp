/*
 * Turns a list of head-relative offsets into the masks and shifts that the fit tests run on. The
 * constructor does the work once, first finding the heads that keep every cell on the board, then
 * deriving the shifts from the sorted bit distances. At and FitsAt go through the offsets
 * themselves instead, cell by cell.
 */
#include "game/board/PieceShape.h"

#include <algorithm>

namespace Tessaroo {

PieceShape::PieceShape(std::span<const Coord> cells) {
    for (const Coord& cell : cells) {
        if (_cells.size() == CoordList::capacity()) {
            break;
        }
        _cells.push_back(cell);
    }

    _validHeads = 0;
    for (int index = 0; index < Globals::ROW * Globals::COL; ++index) {
        const Coord head = Coord::FromIndex(index);
        bool onBoard = true;
        for (const Coord& cell : _cells) {
            onBoard = onBoard && Coord{head.x + cell.x, head.y + cell.y}.OnBoard();
        }
        if (onBoard) {
            _validHeads |= 1ULL << index;
        }
    }
    if (_validHeads == 0) {
        _validAnchors = 0;
        return;  // never fits; the shifts below could exceed 63
    }
    _lead = 64;
    for (const Coord& cell : _cells) {
        _lead = std::min(_lead, cell.x * Globals::COL + cell.y);
    }
    // With no cells the loop leaves 64, and shifting a 64-bit mask by that much would be
    // undefined.
    if (_cells.empty()) {
        _lead = 0;
    }
    FixedList<int, MAX_POINTS> points;
    points.push_back(0);  // the head, which must be free even when it is no cell
    for (const Coord& cell : _cells) {
        const int shift = cell.x * Globals::COL + cell.y;
        // Offsets (0,-1) and (0,0) give shifts -1 and 0, so _lead is -1 and the mask holds bits 0
        // and 1.
        _mask |= 1ULL << (shift - _lead);
        if (shift != 0) {
            points.push_back(shift);
        }
    }
    // The head's own 0 is in the list, so the smallest point is 0 or below and _headShift cannot
    // be negative.
    std::sort(points.begin(), points.end());
    // Every point of a valid head is on the board, so they span at most 63 bits.
    _headShift = -points[0];
    _validAnchors = _validHeads >> _headShift;
    _points = static_cast<int>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        _pointShift[i] = static_cast<std::uint8_t>(points[i] - points[0]);
    }
}

CoordList PieceShape::At(int row, int col) const {
    CoordList placed;
    for (const Coord& cell : _cells) {
        placed.push_back({row + cell.x, col + cell.y});
    }
    return placed;
}

bool PieceShape::FitsAt(std::uint64_t occupied, Coord head) const {
    for (const Coord& cell : _cells) {
        const Coord at{head.x + cell.x, head.y + cell.y};
        if (!at.OnBoard() || (occupied >> at.Index() & 1ULL) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace Tessaroo
