/*
 * Answers the board's rules on 64-bit masks in which bit row * 8 + column stands for a cell: one
 * mask for occupied cells and two for full and half ice. A drop's cells are folded into a mask,
 * the completed lines come back as row and column heads, and the cleared cells are then listed
 * with their distance from the piece. Prediction and the fit queries are const, while ClearByRow,
 * SeedIce and SetIceState change the masks and keep ice on occupied cells.
 */
#include "game/board/BoardMask.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "game/board/DropPoints.h"
#include "game/board/RevivalRows.h"

namespace Tessaroo {

namespace {

// NEAREST[bits][p]: distance from position p to the nearest set bit of an
// 8-bit line, 7 when none is set.
constexpr std::array<std::array<std::uint8_t, 8>, 256> MakeNearest() {
    std::array<std::array<std::uint8_t, 8>, 256> table{};
    for (int bits = 0; bits < 256; ++bits) {
        for (int p = 0; p < 8; ++p) {
            // 7 is the largest distance within a line of eight, so an empty line never wins a
            // minimum against a line that holds a cell.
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

// The lines as the piece's cells meet them, in piece order (off-board
// entries skipped), each once: what the effects and the preview show.
// Returns the index among the on-board entries of the first cell on one of
// the lines, -1 when none is.
int InPieceOrder(std::span<const Coord> cells, const CompletedLines& lines,
                 FixedList<int, Globals::ROW>& rows, FixedList<int, Globals::COL>& cols) {
    std::uint64_t rowsLeft = lines.rowHeads;
    std::uint64_t colsLeft = lines.colHeads;
    int first = -1;
    int index = 0;
    for (const Coord& cell : cells) {
        if (!cell.OnBoard()) {
            continue;
        }
        const std::uint64_t row = 1ULL << (8 * cell.x);
        const std::uint64_t col = 1ULL << cell.y;
        // Tested against the full set of lines, not the ones left, and before the bits are taken
        // out below. The index skips off-board entries, so it can differ from the position in the
        // span.
        if (first < 0 && ((lines.rowHeads & row) | (lines.colHeads & col)) != 0) {
            first = index;
        }
        if ((rowsLeft & row) != 0) {
            rowsLeft &= ~row;
            rows.push_back(cell.x);
        }
        if ((colsLeft & col) != 0) {
            colsLeft &= ~col;
            cols.push_back(cell.y);
        }
        ++index;
    }
    return first;
}

}  // namespace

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
    // Ice needs a cell to lie on; a free place is left untouched.
    if (!IsOccupied(coords)) {
        return;
    }
    const std::uint64_t bit = 1ULL << coords.Index();
    // Both bits go first so that a cell is never full and half at once. A state of 0 or less
    // therefore just removes the ice.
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
    // The lowest bit is the first fit in row-major order: with bits 10 and 17 set, the answer is
    // row 1, column 2.
    return Coord::FromIndex(std::countr_zero(fits));
}

FitCount BoardMask::CountFits(const PieceShape& shape) const {
    const std::uint64_t fits = FitHeads(shape);
    if (fits == 0) {
        return {};
    }
    // The highest bit gives the last fit, which is the unique place when the count is 1.
    return {std::popcount(fits), Coord::FromIndex(63 - std::countl_zero(fits))};
}

std::uint64_t BoardMask::CellsMask(std::span<const Coord> cells) {
    std::uint64_t mask = 0;
    for (const Coord& cell : cells) {
        if (cell.OnBoard()) {
            mask |= 1ULL << cell.Index();
        }
    }
    return mask;
}

ClearResult BoardMask::ClearLine(std::span<const Coord> coordsList) {
    // Points count entries, as the loops do, should a list name a cell twice.
    std::uint64_t placed = 0;
    int onBoard = 0;
    std::array<std::uint8_t, Globals::COL> colBits{};  // the piece's cells of each column
    for (const Coord& cell : coordsList) {
        if (cell.OnBoard()) {
            placed |= 1ULL << cell.Index();
            // A column's bits lie eight apart in the mask, so they are gathered here into a byte,
            // bit x for row x, to index NEAREST as a row does.
            colBits[static_cast<std::size_t>(cell.y)] |= static_cast<std::uint8_t>(1u << cell.x);
            ++onBoard;
        }
    }
    // Read before ClearMask runs, so the flag stored with each cleared cell tells of the ice as it
    // was before this drop.
    const std::uint64_t ice = _iceFull | _iceHalf;
    const ClearMasks masks = ClearMask(placed);
    ClearResult result;
    result.lines = masks.lineCount;
    result.points = DropPoints(onBoard, masks.lineCount);
    result.iceHit = masks.iceHit;
    // Without a completed line the points and ice result still stand; the line lists and cells
    // stay empty.
    if (masks.lineCount == 0) {
        return result;
    }
    result.effectCell = InPieceOrder(coordsList, masks.lines, result.rows, result.cols);
    // Dropping the lowest set bit each time walks the cells in row-major order.
    for (std::uint64_t rest = masks.cells; rest != 0; rest &= rest - 1) {
        const int bit = std::countr_zero(rest);
        const int row = bit >> 3;
        const int col = bit & 7;
        // The distance runs along the cell's own row or column, whichever is nearer to a placed
        // cell. With one cell placed at row 2, column 3, the cell at row 2, column 7 gets min(4,
        // 7) = 4.
        const int clearIndex = std::min(NEAREST[BoardLines::RowByte(placed, row)][col],
                                        NEAREST[colBits[static_cast<std::size_t>(col)]][row]);
        result.cells.push_back({{row, col}, clearIndex, (ice >> bit & 1ULL) != 0});
    }
    return result;
}

LinePrediction BoardMask::PredictLines(std::span<const Coord> targets) const {
    const CompletedLines lines = PredictMask(CellsMask(targets));
    LinePrediction prediction;
    // Masked with the cells already on the board, so targets that are still free are left out.
    prediction.raised = lines.Cells() & _occupied;
    InPieceOrder(targets, lines, prediction.clearRowList, prediction.clearColList);
    return prediction;
}

int BoardMask::GetClearIndex(int row, int col, std::span<const Coord> coordsList) {
    // Entries sharing neither row nor column do not count, so 7 remains when nothing lines up.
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

BoardCellList BoardMask::ClearByRowCells(int k) const {
    const RevivalRows rows = RevivalRows::For(k);
    BoardCellList cells;
    for (int row = rows.first; row < rows.end; ++row) {
        for (std::uint64_t rest = BoardLines::RowByte(_occupied, row); rest != 0;
             rest &= rest - 1) {
            cells.push_back({row, std::countr_zero(rest)});
        }
    }
    return cells;
}

BoardCellList BoardMask::ClearByRow(int k) {
    // The list must be taken while the cells are still occupied, as it is built from the occupancy
    // that is cleared next.
    const BoardCellList cells = ClearByRowCells(k);
    std::uint64_t cleared = 0;
    for (const Coord& cell : cells) {
        cleared |= 1ULL << cell.Index();
    }
    _occupied &= ~cleared;
    // Ice goes with its cell; a bit left behind would show up on whatever is placed there later.
    _iceFull &= ~cleared;
    _iceHalf &= ~cleared;
    return cells;
}

BoardCellList BoardMask::SeedIce(const IceLayout& layout) {
    BoardCellList seeded;
    for (int i = 0; i < Globals::ROW * Globals::COL; ++i) {
        const int entry = layout.entries[static_cast<std::size_t>(i)];
        const std::uint64_t bit = 1ULL << i;
        // Occupied cells keep their state and are not reported, so the result names just the newly
        // filled ones. An entry of 1 gives half ice, 2 or more full ice.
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
