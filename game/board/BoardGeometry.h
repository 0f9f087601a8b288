#pragma once

#include <optional>

#include "game/board/Coord.h"
#include "game/util/Float3.h"

namespace Tessaroo {

// Conversions between board cells and the two drawing frames. Both frames are
// centred on the board with x to the right and y upward.
struct BoardGeometry {
    // Depth of the preview cells and hints in the 2D board frame.
    static constexpr float PREVIEW_Z = 51.8f;

    // Centre of a cell in the 2D board frame (preview cells, drop hints).
    static Float3 GetPosByCoords(Coord coords);
    // Centre of a cell in the 3D cell frame (wooden cells on the board).
    static Float3 GetPosByCoords3D(Coord coords);
    // The cell under a point of the 2D board frame; nothing on or beyond the
    // board's edge.
    static std::optional<Coord> GetCoordsByPos(float px, float py);
};

}  // namespace Tessaroo
