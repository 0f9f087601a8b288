#pragma once

#include <cstdint>
#include <string>

#include "engine/backend/sdl/PixelImage.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// A static, alpha-blended, smoothly scaled texture of the pixels; null, with
// the reason in `error`, when the renderer refuses it (too large, out of memory).
SDL_Texture* MakeTexture(SDL_Renderer* renderer, const PixelImage& image, std::string& error);
// The same from `width` * `height` RGBA pixels, rows from the top.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, const std::uint8_t* rgba, int width, int height,
                         std::string& error);

}  // namespace engine
