#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace Tessaroo {

// The home screen in a window wider than a phone, at the round's wide
// growth: the balance and the settings and video buttons in the window's top
// corners, the name, the best and the play button in the left half, the
// board picture and the row of round buttons in the right half. Narrower
// windows keep the phone's arrangement.
class HomeWideLayout {
public:
    // Moves the parts under `centerNode` (scaled `scale`) for a window of
    // `width` x `height` whose camera shows `visibleHeight` reference units.
    void Apply(engine::Node& centerNode, bool wide, float scale, int width, int height,
               float visibleHeight);

private:
    struct Part {
        engine::Node* node;
        engine::Vec3 scenePosition;
        int slot;
    };
    void Remember(engine::Node& centerNode);

    std::vector<Part> _parts;
    bool _remembered = false;
};

}  // namespace Tessaroo
