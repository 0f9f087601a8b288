/*
 * Plays the board rules by visiting cells one at a time and reports the results as masks, lists
 * and a ClearResult. A drop runs in steps that share the grid: Place fills the cells, ClearLine
 * then finds the full lines through them and empties what carries no ice, and BreakIce can weaken
 * the cells ClearLine marked. The fit searches and PredictLines read the grid without changing it.
 * Masks put row r, column c at bit r * 8 + c, so row 2, column 3 is bit 19.
 */
#include "game/board/PlainBoard.h"

#include <algorithm>
#include <cstdlib>

#include "game/board/DropPoints.h"
#include "game/board/RevivalRows.h"

namespace Tessaroo {

namespace {

CoordList OnBoardOnly(std::span<const Coord> cells) {
    CoordList kept;
    for (const Coord& cell : cells) {
        if (cell.OnBoard()) {
            kept.push_back(cell);
        }
    }
    return kept;
}

bool Listed(const CoordList& cells, int row, int col) {
    for (const Coord& cell : cells) {
        if (cell.x == row && cell.y == col) {
            return true;
        }
    }
    return false;
}

}  // namespace

PlainBoard PlainBoard::FromMasks(std::uint64_t occupied, std::uint64_t iceFull,
                                 std::uint64_t iceHalf) {
    PlainBoard board;
    for (int r = 0; r < Globals::ROW; ++r) {
        for (int c = 0; c < Globals::COL; ++c) {
            const int bit = r * Globals::COL + c;
            Cell& cell = board._grid[r][c];
            cell.occupied = (occupied >> bit & 1ULL) != 0;
            // The occupied mask decides: ice bits over a free cell are ignored, and a cell in both
            // ice masks gets full ice.
            if (cell.occupied) {
                cell.ice = (iceFull >> bit & 1ULL) != 0 ? 2 : (iceHalf >> bit & 1ULL) != 0 ? 1 : 0;
            }
        }
    }
    return board;
}

std::uint64_t PlainBoard::Occupied() const {
    std::uint64_t mask = 0;
    for (int r = 0; r < Globals::ROW; ++r) {
        for (int c = 0; c < Globals::COL; ++c) {
            if (_grid[r][c].occupied) {
                mask |= 1ULL << (r * Globals::COL + c);
            }
        }
    }
    return mask;
}

std::uint64_t PlainBoard::IceFull() const {
    std::uint64_t mask = 0;
    for (int r = 0; r < Globals::ROW; ++r) {
        for (int c = 0; c < Globals::COL; ++c) {
            if (_grid[r][c].occupied && _grid[r][c].ice >= 2) {
                mask |= 1ULL << (r * Globals::COL + c);
            }
        }
    }
    return mask;
}

std::uint64_t PlainBoard::IceHalf() const {
    std::uint64_t mask = 0;
    for (int r = 0; r < Globals::ROW; ++r) {
        for (int c = 0; c < Globals::COL; ++c) {
            if (_grid[r][c].occupied && _grid[r][c].ice == 1) {
                mask |= 1ULL << (r * Globals::COL + c);
            }
        }
    }
    return mask;
}

bool PlainBoard::CanPlaceByCoords(Coord coords) const {
    if (coords.x < 0 || coords.y < 0 || coords.x >= Globals::ROW || coords.y >= Globals::COL) {
        return false;
    }
    return !_grid[coords.x][coords.y].occupied;
}

bool PlainBoard::IsOccupied(Coord coords) const {
    return coords.OnBoard() && _grid[coords.x][coords.y].occupied;
}

int PlainBoard::GetIceState(Coord coords) const {
    if (!IsOccupied(coords)) {
        return 0;
    }
    return std::max(_grid[coords.x][coords.y].ice, 0);
}

// A free cell takes no ice, and the value is clamped, so 5 is stored as 2 and -1 as 0.
void PlainBoard::SetIceState(Coord coords, int iceState) {
    if (IsOccupied(coords)) {
        _grid[coords.x][coords.y].ice = std::clamp(iceState, 0, 2);
    }
}

std::uint64_t PlainBoard::FitHeads(const PieceShape& shape) const {
    std::uint64_t heads = 0;
    for (int r = 0; r < Globals::ROW; ++r) {
        for (int c = 0; c < Globals::COL; ++c) {
            // The head must be free even when the shape has no cell there, which FitsAt does not
            // ask for.
            if (_grid[r][c].occupied) {
                continue;
            }
            bool fits = true;
            for (const Coord& cell : shape.At(r, c)) {
                if (!CanPlaceByCoords(cell)) {
                    fits = false;
                    break;
                }
            }
            if (fits) {
                heads |= 1ULL << (r * Globals::COL + c);
            }
        }
    }
    return heads;
}

bool PlainBoard::CanPlace(const PieceShape& shape) const {
    return FirstFit(shape).has_value();
}

std::optional<Coord> PlainBoard::FirstFit(const PieceShape& shape) const {
    for (int r = 0; r < Globals::ROW; ++r) {
        for (int c = 0; c < Globals::COL; ++c) {
            if (_grid[r][c].occupied) {
                continue;
            }
            bool fits = true;
            for (const Coord& cell : shape.At(r, c)) {
                if (!CanPlaceByCoords(cell)) {
                    fits = false;
                    break;
                }
            }
            if (fits) {
                return Coord{r, c};
            }
        }
    }
    return std::nullopt;
}

FitCount PlainBoard::CountFits(const PieceShape& shape) const {
    FitCount result;
    for (int r = 0; r < Globals::ROW; ++r) {
        for (int c = 0; c < Globals::COL; ++c) {
            if (_grid[r][c].occupied) {
                continue;
            }
            bool fits = true;
            for (const Coord& cell : shape.At(r, c)) {
                fits = fits && CanPlaceByCoords(cell);
            }
            if (fits) {
                ++result.count;
                // Overwritten at every fit, so it ends as the last one in row-major order.
                result.last = {r, c};
            }
        }
    }
    return result;
}

bool PlainBoard::FitsAt(const PieceShape& shape, Coord head) const {
    for (const Coord& cell : shape.At(head)) {
        if (!CanPlaceByCoords(cell)) {
            return false;
        }
    }
    return true;
}

// Overwrites whatever was there: an occupied cell is not refused, and its ice is lost. A caller
// wanting a legal drop has to test the fit first.
void PlainBoard::Place(std::span<const Coord> cells) {
    for (const Coord& cell : cells) {
        if (cell.OnBoard()) {
            _grid[cell.x][cell.y] = Cell{true, 0};
        }
    }
}

bool PlainBoard::RowFull(int row) const {
    for (int c = 0; c < Globals::COL; ++c) {
        if (!_grid[row][c].occupied) {
            return false;
        }
    }
    return true;
}

bool PlainBoard::ColFull(int col) const {
    for (int r = 0; r < Globals::ROW; ++r) {
        if (!_grid[r][col].occupied) {
            return false;
        }
    }
    return true;
}

// Only lines through the given cells are examined, so the cells must have been placed first. The
// full rows and columns are collected before any cell is emptied; clearing a row at once would
// open a hole in a full column crossing it, and that column would be missed.
ClearResult PlainBoard::ClearLine(std::span<const Coord> coordsList) {
    const CoordList placed = OnBoardOnly(coordsList);
    const std::span<const Coord> placedSpan(placed.data(), placed.size());
    ClearResult result;
    for (const Coord& cell : placed) {
        if (!result.rows.contains(cell.x) && RowFull(cell.x)) {
            result.rows.push_back(cell.x);
        }
        if (!result.cols.contains(cell.y) && ColFull(cell.y)) {
            result.cols.push_back(cell.y);
        }
    }
    for (int r = 0; r < Globals::ROW; ++r) {
        for (int c = 0; c < Globals::COL; ++c) {
            if (result.rows.contains(r) || result.cols.contains(c)) {
                Cell& cell = _grid[r][c];
                // An iced cell survives the clear and stays occupied. Its ice is left as it is
                // here; its bit goes into iceHit, in the form BreakIce takes.
                const bool keepsIce = cell.ice >= 1;
                result.cells.push_back({{r, c}, GetClearIndex(r, c, placedSpan), keepsIce});
                if (keepsIce) {
                    result.iceHit |= 1ULL << (r * Globals::COL + c);
                } else {
                    cell = Cell{};
                }
            }
        }
    }
    result.lines = static_cast<int>(result.rows.size() + result.cols.size());
    result.points = DropPoints(static_cast<int>(placed.size()), result.lines);
    if (result.lines > 0) {
        // Picks the first placed cell lying on a completed line; the index counts the on-board
        // cells, not the entries of coordsList.
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (result.rows.contains(placed[i].x) || result.cols.contains(placed[i].y)) {
                result.effectCell = static_cast<int>(i);
                break;
            }
        }
    }
    return result;
}

// Works out which lines ClearLine would find after these targets were placed, without touching the
// grid: a cell counts as filled when it is occupied or listed as a target. With seven cells of row
// 4 occupied, a target on the eighth completes it.
LinePrediction PlainBoard::PredictLines(std::span<const Coord> targets) const {
    const CoordList cells = OnBoardOnly(targets);
    LinePrediction prediction;
    for (const Coord& target : cells) {
        if (!prediction.clearRowList.contains(target.x)) {
            bool full = true;
            for (int c = 0; c < Globals::COL; ++c) {
                full = full && (_grid[target.x][c].occupied || Listed(cells, target.x, c));
            }
            if (full) {
                prediction.clearRowList.push_back(target.x);
            }
        }
        if (!prediction.clearColList.contains(target.y)) {
            bool full = true;
            for (int r = 0; r < Globals::ROW; ++r) {
                full = full && (_grid[r][target.y].occupied || Listed(cells, r, target.y));
            }
            if (full) {
                prediction.clearColList.push_back(target.y);
            }
        }
    }
    for (int r = 0; r < Globals::ROW; ++r) {
        for (int c = 0; c < Globals::COL; ++c) {
            if (_grid[r][c].occupied &&
                (prediction.clearRowList.contains(r) || prediction.clearColList.contains(c))) {
                prediction.raised |= 1ULL << (r * Globals::COL + c);
            }
        }
    }
    return prediction;
}

// Counts the steps along a shared row or column to the nearest given cell. For (2,6) with (2,3)
// and (4,6) given, the distances are 3 and 2, so the result is 2. A given cell itself gets 0, and
// with no shared line the result stays 7, the longest distance on the board.
int PlainBoard::GetClearIndex(int row, int col, std::span<const Coord> coordsList) {
    int d = Globals::ROW - 1;
    for (const Coord& cell : coordsList) {
        if (cell.x == row && cell.y == col) {
            d = 0;
        } else if (cell.x == row) {
            d = std::min(d, std::abs(cell.y - col));
        } else if (cell.y == col) {
            d = std::min(d, std::abs(cell.x - row));
        }
    }
    return d;
}

// Takes one level off each marked cell. Full ice needs two calls to reach 0, and the cell stays
// occupied even then, so it takes a later clear to empty it.
void PlainBoard::BreakIce(std::uint64_t cells) {
    for (int r = 0; r < Globals::ROW; ++r) {
        for (int c = 0; c < Globals::COL; ++c) {
            Cell& cell = _grid[r][c];
            if ((cells >> (r * Globals::COL + c) & 1ULL) != 0 && cell.occupied && cell.ice > 0) {
                cell.ice -= 1;
            }
        }
    }
}

// Lists the occupied cells of the middle rows without changing them; a k of 0 or less gives an
// empty range and so an empty list.
BoardCellList PlainBoard::ClearByRowCells(int k) const {
    const RevivalRows rows = RevivalRows::For(k);
    BoardCellList cells;
    for (int r = 0; r < Globals::ROW; ++r) {
        for (int c = 0; c < Globals::COL; ++c) {
            if (rows.Contains(r) && _grid[r][c].occupied) {
                cells.push_back({r, c});
            }
        }
    }
    return cells;
}

// The cells are listed first because they could not be found again once emptied. Ice gives no
// protection here, unlike in ClearLine: an iced cell is emptied together with its ice.
BoardCellList PlainBoard::ClearByRow(int k) {
    const BoardCellList cells = ClearByRowCells(k);
    for (const Coord& cell : cells) {
        _grid[cell.x][cell.y] = Cell{};
    }
    return cells;
}

void PlainBoard::ClearBoard() {
    for (auto& row : _grid) {
        for (Cell& cell : row) {
            cell = Cell{};
        }
    }
}

// Frozen cells become occupied, so they block pieces and help to fill lines. Cells already
// occupied keep their state, and the returned list names only the cells changed here.
BoardCellList PlainBoard::SeedIce(const IceLayout& layout) {
    BoardCellList seeded;
    for (int r = 0; r < Globals::ROW; ++r) {
        for (int c = 0; c < Globals::COL; ++c) {
            const int entry = layout.entries[static_cast<std::size_t>(r * Globals::COL + c)];
            if (entry > 0 && !_grid[r][c].occupied) {
                _grid[r][c] = Cell{true, std::min(entry, 2)};
                seeded.push_back({r, c});
            }
        }
    }
    return seeded;
}

}  // namespace Tessaroo
