#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

// The shown part of a partly filled image as triangles over its unit
// rectangle ((0, 0) lower-left, y up), three corners each, appended to `out`.
// Radial fills sweep by angle around the centre, as a clock hand would.
void AppendFillTriangles(float amount, FillMethod method, int origin, bool clockwise,
                         std::vector<Vec2>& out);

}  // namespace engine
