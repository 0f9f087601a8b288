#pragma once

#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace engine {

// A node's local matrix; most nodes are not rotated, and those skip the trigonometry.
inline Mat4 FastLocalMatrix(const Node& node) {
    if (!(node.localEulerAngles == Vec3{})) return node.LocalMatrix();
    Mat4 m;
    m.m[0] = node.localScale.x;
    m.m[5] = node.localScale.y;
    m.m[10] = node.localScale.z;
    m.m[12] = node.localPosition.x;
    m.m[13] = node.localPosition.y;
    m.m[14] = node.localPosition.z;
    return m;
}

}  // namespace engine
