#pragma once

#include "engine/render/Affine2.h"

namespace engine {

// For an image that keeps its sprite's aspect: the largest rectangle of that
// aspect centred inside the item's, as a unit-rectangle transform. A degenerate
// rectangle or sprite size leaves the transform as it is.
Affine2 FitToAspect(const Affine2& unitToScreen, float spriteWidth, float spriteHeight);

}  // namespace engine
