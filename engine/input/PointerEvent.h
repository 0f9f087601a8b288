#pragma once

#include "engine/core/Math.h"

namespace engine {

class Node;

// What a pointer handler is told. Positions are screen pixels, y up.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;  // since this pointer's previous event
    Vec2 pressPosition;
    Node* pressNode = nullptr;  // what the press hit; null once that node is destroyed
};

}  // namespace engine
