#pragma once

#include "engine/backend/sdl/PixelImage.h"
#include "engine/core/Math.h"

namespace engine {

// The grey look of disabled and locked things: each colour replaced by its
// brightness (Rec. 601 weights), alpha kept.
void MakeGrey(PixelImage& image);
void MakeGrey(std::uint8_t* rgba, std::size_t bytes);
Color GreyColor(Color color);

}  // namespace engine
