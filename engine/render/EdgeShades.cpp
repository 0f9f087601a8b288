/*
 * Stores edge strips as 8-bit colours and clamped shares, so that strips which would draw alike
 * also compare equal.
 */
#include "engine/render/EdgeShades.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::uint8_t Channel(float value) {
    // Clamped before scaling so the cast cannot wrap; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

}  // namespace

bool EdgeShades::Any() const {
    for (int side = 0; side < SIDES; ++side) {
        if (colour[side].a > 0 && share[side] > 0) return true;
    }
    return false;
}

void EdgeShades::Set(Side side, Color c, float width, float across) {
    colour[side] = {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
    // A side without length gives share 0, which Any counts as no strip.
    share[side] = across > 0 ? std::clamp(width / across, 0.0f, 1.0f) : 0.0f;
}

Color EdgeShades::ColourOf(Side side) const {
    const Rgba8& c = colour[side];
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace engine
