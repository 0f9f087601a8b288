/*
 * Converts between cells and points in frames centred on the board, where x grows with the column
 * and y falls as the row grows.
 */
#include "game/board/BoardGeometry.h"

#include <cmath>

namespace Tessaroo {

namespace {
constexpr int HALF_ROW = Globals::ROW / 2;
constexpr int HALF_COL = Globals::COL / 2;
constexpr float HALF_EXTENT = Globals::GRID_SIZE * HALF_ROW - Globals::SPACE * 0.5f;
}  // namespace

Float3 BoardGeometry::GetPosByCoords(Coord coords) {
    // The half cell moves the point from the cell's corner to its centre: column 0 lies at -3.5
    // cells, row 0 at +3.5.
    return {Globals::GRID_SIZE * (static_cast<float>(coords.y - HALF_COL) + 0.5f),
            (static_cast<float>(HALF_ROW - coords.x) - 0.5f) * Globals::GRID_SIZE, PREVIEW_Z};
}

Float3 BoardGeometry::GetPosByCoords3D(Coord coords) {
    return {Globals::GRID_SIZE_3D * (static_cast<float>(coords.y - HALF_COL) + 0.5f),
            (static_cast<float>(HALF_ROW - coords.x) - 0.5f) * Globals::GRID_SIZE_3D, 0.0f};
}

std::optional<Coord> BoardGeometry::GetCoordsByPos(float px, float py) {
    // Written as negated comparisons so that NaN is turned away too, before the integer casts
    // below.
    if (!(std::fabs(px) < HALF_EXTENT) || !(std::fabs(py) < HALF_EXTENT)) {
        return std::nullopt;
    }
    const int row =
        static_cast<int>(std::trunc(static_cast<float>(HALF_ROW) - py / Globals::GRID_SIZE));
    const int col =
        static_cast<int>(std::trunc(px / Globals::GRID_SIZE + static_cast<float>(HALF_COL)));
    const Coord cell{row, col};
    if (!cell.OnBoard()) {
        return std::nullopt;
    }
    return cell;
}

}  // namespace Tessaroo
