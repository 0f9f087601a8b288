#pragma once

#include "engine/core/Node.h"

namespace Tessaroo::RoundNodes {

// Scene parts may be missing from a stripped-down scene; a null node is skipped.
inline void SetActive(engine::Node* node, bool active) {
    if (node && node->ActiveSelf() != active) node->SetActive(active);
}

}  // namespace Tessaroo::RoundNodes
