#pragma once

#include <string_view>
#include <vector>

#include "engine/backend/sdl/GlyphAtlas.h"
#include "engine/render/DrawList.h"

namespace engine {

class FontFace;

// One character of a laid-out text: where it goes and its box in the atlas.
struct GlyphQuad {
    float left = 0, bottom = 0, right = 0, top = 0;  // in the text's box, y up, origin lower-left
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;              // atlas pixels, from the top-left
};

// How a text sits in its box: lines split at '\n' and wrapped at spaces where
// wider than the box, each aligned left, centred or right, the block of lines
// centred vertically. `scale` turns the atlas's
// pixels into box units; `kerning` may be null.
struct TextBox {
    float width = 0;
    float height = 0;
    float scale = 1;
    TextAlignment alignment = TextAlignment::Center;
};

// Appends the quads of every visible character (spaces have none).
void LayOutText(std::string_view text, const GlyphAtlas& atlas, const FontFace* kerning,
                const TextBox& box, std::vector<GlyphQuad>& out);

// The advance width of one line (no '\n') in atlas pixels.
float MeasureLine(std::string_view line, const GlyphAtlas& atlas, const FontFace* kerning);

}  // namespace engine
