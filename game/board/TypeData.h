#pragma once

#include <utility>
#include <vector>

namespace Tessaroo {

// One catalogue entry as the pieces use it. Head offsets are already in the
// 3D cell frame (file cells times GRID_DISTANCE_3D).
struct TypeData {
    int type = 0;        // as written in the file; lookups go by position
    float headPosX = 0;  // head cell centre from the piece centre, rightward
    float headPosY = 0;  // upward
    std::vector<std::pair<float, float>> coords;  // (row offset, column offset), piece order
};

}  // namespace Tessaroo
