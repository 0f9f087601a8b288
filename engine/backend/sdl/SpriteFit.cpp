/*
 * Narrows a unit-to-screen transform along one axis so that a sprite keeps its proportions.
 */
#include "engine/backend/sdl/SpriteFit.h"

#include <cmath>

namespace engine {

Affine2 FitToAspect(const Affine2& unitToScreen, float spriteWidth, float spriteHeight) {
    const float width = std::hypot(unitToScreen.a, unitToScreen.b);
    const float height = std::hypot(unitToScreen.c, unitToScreen.d);
    if (!(width > 0 && height > 0 && spriteWidth > 0 && spriteHeight > 0)) return unitToScreen;
    const float spriteAspect = spriteWidth / spriteHeight;
    float fx = 1, fy = 1;
    if (width / height > spriteAspect) {
        // A square sprite in a 200 by 100 rectangle gives fx = 100 * 1 / 200 = 0.5 and a shift of
        // 0.25.
        fx = height * spriteAspect / width;
    } else {
        fy = width / spriteAspect / height;
    }
    return unitToScreen * Affine2{fx, 0, 0, fy, (1 - fx) / 2, (1 - fy) / 2};
}

}  // namespace engine
