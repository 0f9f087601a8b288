#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// Strips along the inside of a picture's edges, drawn over it in the order
// bottom, top, left, right and with its alpha: the bevel of a board cell,
// without four nodes and four items of its own.
struct EdgeShades {
    enum Side : std::uint8_t { BOTTOM, TOP, LEFT, RIGHT, SIDES };
    // Channels in 1/255 steps, as they are drawn; a strip of alpha 0 is not drawn.
    struct Rgba8 {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        friend bool operator==(const Rgba8&, const Rgba8&) = default;
    };
    Rgba8 colour[SIDES];
    float share[SIDES] = {};  // how far each strip reaches in, a share of the rectangle

    bool Any() const;
    // Sets a strip from a colour and its width across the rectangle's side.
    void Set(Side side, Color c, float width, float across);
    // A strip's colour as drawn, its alpha before the picture's.
    Color ColourOf(Side side) const;
    friend bool operator==(const EdgeShades&, const EdgeShades&) = default;
};

}  // namespace engine
