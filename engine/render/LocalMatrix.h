#pragma once

#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace engine {

// parentWorld * LocalMatrix(node), with the scale-and-move of an unturned
// node applied column by column instead of through a full product.
inline Mat4 ChildWorld(const Mat4& parentWorld, const Node& node) {
    if (!(node.localEulerAngles == Vec3{})) return parentWorld * node.LocalMatrix();
    const float* p = parentWorld.m;
    const Vec3 s = node.localScale, t = node.localPosition;
    Mat4 w;
    for (int row = 0; row < 4; ++row) {
        w.m[row] = p[row] * s.x;
        w.m[4 + row] = p[4 + row] * s.y;
        w.m[8 + row] = p[8 + row] * s.z;
        w.m[12 + row] = p[row] * t.x + p[4 + row] * t.y + p[8 + row] * t.z + p[12 + row];
    }
    return w;
}

}  // namespace engine
