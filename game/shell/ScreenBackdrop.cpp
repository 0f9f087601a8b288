/*
 * Compares the visible size with the last one seen at each Update and enlarges the node only when
 * the view has changed and is larger on some side.
 */
#include "game/shell/ScreenBackdrop.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "game/shell/ViewFit.h"

namespace Tessaroo {

void ScreenBackdrop::Update(float /*deltaTime*/) {
    const auto visible = ViewFit::VisibleSize(GetApp(), *GetNode());
    if (!visible || (visible->x == _covered.x && visible->y == _covered.y)) return;
    _covered = *visible;
    // Never smaller than the picture was made for.
    engine::Node& node = *GetNode();
    if (node.size.x < _covered.x || node.size.y < _covered.y) {
        // Each side grows on its own: a 100 by 200 node under a 150 by 180 view becomes 150 by
        // 200.
        node.size = {std::max(node.size.x, _covered.x), std::max(node.size.y, _covered.y)};
    }
}

}  // namespace Tessaroo
