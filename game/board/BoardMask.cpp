#include "game/board/BoardMask.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "game/board/DropPoints.h"
#include "game/board/RevivalRows.h"

namespace Tessaroo {

namespace {

constexpr std::uint64_t ROW0 = 0xFFULL;
constexpr std::uint64_t COL0 = 0x0101010101010101ULL;

// NEAREST[bits][p]: distance from position p to the nearest set bit of an
// 8-bit line, 7 when none is set.
constexpr std::array<std::array<std::uint8_t, 8>, 256> MakeNearest() {
    std::array<std::array<std::uint8_t, 8>, 256> table{};
    for (int bits = 0; bits < 256; ++bits) {
        for (int p = 0; p < 8; ++p) {
            int best = Globals::ROW - 1;
            for (int b = 0; b < 8; ++b) {
                if ((bits >> b & 1) != 0) {
                    best = std::min(best, b > p ? b - p : p - b);
                }
            }
            table[bits][p] = static_cast<std::uint8_t>(best);
        }
    }
    return table;
}
constexpr auto NEAREST = MakeNearest();

// Bit 8 * r is set when row r is full.
constexpr std::uint64_t FullRowHeads(std::uint64_t occupied) {
    std::uint64_t r = occupied & (occupied >> 1);
    r &= r >> 2;
    r &= r >> 4;
    return r;
}

// Bit c is set when column c is full.
constexpr std::uint64_t FullColHeads(std::uint64_t occupied) {
    std::uint64_t c = occupied & (occupied >> 8);
    c &= c >> 16;
    c &= c >> 32;
    return c;
}

}  // namespace

BoardMask BoardMask::FromMasks(std::uint64_t occupied, std::uint64_t iceFull,
                               std::uint64_t iceHalf) {
    BoardMask board;
    board._occupied = occupied;
    board._iceFull = iceFull & occupied;
    board._iceHalf = iceHalf & occupied & ~board._iceFull;
    return board;
}

int BoardMask::GetIceState(Coord coords) const {
    if (!coords.OnBoard()) {
        return 0;
    }
    const int i = coords.Index();
    if ((_iceFull >> i & 1ULL) != 0) {
        return 2;
    }
    return (_iceHalf >> i & 1ULL) != 0 ? 1 : 0;
}

void BoardMask::SetIceState(Coord coords, int iceState) {
    if (!IsOccupied(coords)) {
        return;
    }
    const std::uint64_t bit = 1ULL << coords.Index();
    _iceFull &= ~bit;
    _iceHalf &= ~bit;
    if (iceState >= 2) {
        _iceFull |= bit;
    } else if (iceState == 1) {
        _iceHalf |= bit;
    }
}

std::optional<Coord> BoardMask::FirstFit(const PieceShape& shape) const {
    const std::uint64_t fits = FitHeads(shape);
    if (fits == 0) {
        return std::nullopt;
    }
    return Coord::FromIndex(std::countr_zero(fits));
}

FitCount BoardMask::CountFits(const PieceShape& shape) const {
    const std::uint64_t fits = FitHeads(shape);
    if (fits == 0) {
        return {};
    }
    return {std::popcount(fits), Coord::FromIndex(63 - std::countl_zero(fits))};
}

void BoardMask::Place(std::span<const Coord> cells) {
    for (const Coord& cell : cells) {
        if (cell.OnBoard()) {
            const std::uint64_t bit = 1ULL << cell.Index();
            _occupied |= bit;
            _iceFull &= ~bit;
            _iceHalf &= ~bit;
        }
    }
}

ClearResult BoardMask::ClearLine(std::span<const Coord> coordsList) {
    ClearResult result;
    const std::uint64_t fullRows = FullRowHeads(_occupied);
    const std::uint64_t fullCols = FullColHeads(_occupied);
    std::array<std::uint8_t, Globals::ROW> rowBits{};
    std::array<std::uint8_t, Globals::COL> colBits{};
    unsigned rowsFound = 0;
    unsigned colsFound = 0;
    int placed = 0;
    for (const Coord& cell : coordsList) {
        if (!cell.OnBoard()) {
            continue;
        }
        ++placed;
        rowBits[static_cast<std::size_t>(cell.x)] |= static_cast<std::uint8_t>(1u << cell.y);
        colBits[static_cast<std::size_t>(cell.y)] |= static_cast<std::uint8_t>(1u << cell.x);
        if ((rowsFound >> cell.x & 1u) == 0 && (fullRows >> (8 * cell.x) & 1ULL) != 0) {
            rowsFound |= 1u << cell.x;
            result.rows.push_back(cell.x);
        }
        if ((colsFound >> cell.y & 1u) == 0 && (fullCols >> cell.y & 1ULL) != 0) {
            colsFound |= 1u << cell.y;
            result.cols.push_back(cell.y);
        }
    }
    result.lines = static_cast<int>(result.rows.size() + result.cols.size());
    result.points = DropPoints(placed, result.lines);
    if (result.lines == 0) {
        return result;
    }

    std::uint64_t cleared = 0;
    for (int row : result.rows) {
        cleared |= ROW0 << (8 * row);
    }
    for (int col : result.cols) {
        cleared |= COL0 << col;
    }
    int index = 0;
    for (const Coord& cell : coordsList) {
        if (!cell.OnBoard()) {
            continue;
        }
        if ((rowsFound >> cell.x & 1u) != 0 || (colsFound >> cell.y & 1u) != 0) {
            result.effectCell = index;
            break;
        }
        ++index;
    }
    const std::uint64_t ice = _iceFull | _iceHalf;
    for (std::uint64_t rest = cleared; rest != 0; rest &= rest - 1) {
        const int bit = std::countr_zero(rest);
        const int row = bit >> 3;
        const int col = bit & 7;
        const int clearIndex = std::min(NEAREST[rowBits[static_cast<std::size_t>(row)]][col],
                                        NEAREST[colBits[static_cast<std::size_t>(col)]][row]);
        result.cells.push_back({{row, col}, clearIndex, (ice >> bit & 1ULL) != 0});
    }
    result.iceHit = cleared & ice;
    _occupied &= ~(cleared & ~ice);
    return result;
}

LinePrediction BoardMask::PredictLines(std::span<const Coord> targets) const {
    LinePrediction prediction;
    std::uint64_t after = _occupied;
    for (const Coord& cell : targets) {
        if (cell.OnBoard()) {
            after |= 1ULL << cell.Index();
        }
    }
    const std::uint64_t fullRows = FullRowHeads(after);
    const std::uint64_t fullCols = FullColHeads(after);
    unsigned rowsFound = 0;
    unsigned colsFound = 0;
    std::uint64_t lines = 0;
    for (const Coord& cell : targets) {
        if (!cell.OnBoard()) {
            continue;
        }
        if ((rowsFound >> cell.x & 1u) == 0 && (fullRows >> (8 * cell.x) & 1ULL) != 0) {
            rowsFound |= 1u << cell.x;
            prediction.clearRowList.push_back(cell.x);
            lines |= ROW0 << (8 * cell.x);
        }
        if ((colsFound >> cell.y & 1u) == 0 && (fullCols >> cell.y & 1ULL) != 0) {
            colsFound |= 1u << cell.y;
            prediction.clearColList.push_back(cell.y);
            lines |= COL0 << cell.y;
        }
    }
    prediction.raised = lines & _occupied;
    return prediction;
}

int BoardMask::GetClearIndex(int row, int col, std::span<const Coord> coordsList) {
    int d = Globals::ROW - 1;
    for (const Coord& cell : coordsList) {
        if (cell.x == row && cell.y == col) {
            return 0;
        }
        if (cell.x == row) {
            d = std::min(d, std::abs(cell.y - col));
        } else if (cell.y == col) {
            d = std::min(d, std::abs(cell.x - row));
        }
    }
    return d;
}

void BoardMask::BreakIce(std::uint64_t cells) {
    _iceHalf = (_iceHalf & ~cells) | (_iceFull & cells);
    _iceFull &= ~cells;
}

BoardCellList BoardMask::ClearByRowCells(int k) const {
    const RevivalRows rows = RevivalRows::For(k);
    BoardCellList cells;
    for (int row = rows.first; row < rows.end; ++row) {
        for (std::uint64_t rest = _occupied >> (8 * row) & ROW0; rest != 0; rest &= rest - 1) {
            cells.push_back({row, std::countr_zero(rest)});
        }
    }
    return cells;
}

BoardCellList BoardMask::ClearByRow(int k) {
    const BoardCellList cells = ClearByRowCells(k);
    std::uint64_t cleared = 0;
    for (const Coord& cell : cells) {
        cleared |= 1ULL << cell.Index();
    }
    _occupied &= ~cleared;
    _iceFull &= ~cleared;
    _iceHalf &= ~cleared;
    return cells;
}

BoardCellList BoardMask::SeedIce(const IceLayout& layout) {
    BoardCellList seeded;
    for (int i = 0; i < Globals::ROW * Globals::COL; ++i) {
        const int entry = layout.entries[static_cast<std::size_t>(i)];
        const std::uint64_t bit = 1ULL << i;
        if (entry > 0 && (_occupied & bit) == 0) {
            _occupied |= bit;
            if (entry >= 2) {
                _iceFull |= bit;
            } else {
                _iceHalf |= bit;
            }
            seeded.push_back(Coord::FromIndex(i));
        }
    }
    return seeded;
}

}  // namespace Tessaroo
