#pragma once

#include <memory>

#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace Tessaroo {

// One icon of a reward flight: where it starts and lands (world space), how
// far it has flown (0 to 1) and how long it still rests where it popped up.
struct FlyingIcon {
    engine::Node* node = nullptr;
    std::weak_ptr<void> life;
    engine::Vec3 startPos;
    engine::Vec3 targetPos;
    float mMoveProgress = 0;
    float waitTimeFly = 0;
    bool shrinking = false;
};

}  // namespace Tessaroo
