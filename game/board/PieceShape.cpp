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
        return;  // never fits; the shifts below could exceed 63
    }
    _lead = 64;
    for (const Coord& cell : _cells) {
        _lead = std::min(_lead, cell.x * Globals::COL + cell.y);
    }
    if (_cells.empty()) {
        _lead = 0;
    }
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        const int shift = _cells[i].x * Globals::COL + _cells[i].y;
        _mask |= 1ULL << (shift - _lead);
        _rotation[i] = static_cast<std::uint8_t>(shift & 63);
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
