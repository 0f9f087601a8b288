#pragma once

#include "engine/core/Behaviour.h"

namespace Tessaroo {

// Shows its node's picture in grey, the look of something not available.
// A node without a picture is left as it is.
class GreyShow : public engine::Behaviour {
public:
    void ShowGrey();
    void RemoveGrey();
};

}  // namespace Tessaroo
