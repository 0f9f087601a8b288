#pragma once

#include "Canvas.h"
#include "SpritePlan.h"

namespace Tessaroo::Art {

// Paints a sprite's layers onto a clear canvas of its size.
Canvas RenderSprite(const SpritePlan& plan);

}  // namespace Tessaroo::Art
