#pragma once

#include <string>

#include "engine/backend/sdl/PixelImage.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// A static, alpha-blended, smoothly scaled texture of the pixels; null, with
// the reason in `error`, when the renderer refuses it (too large, out of memory).
SDL_Texture* MakeTexture(SDL_Renderer* renderer, const PixelImage& image, std::string& error);

}  // namespace engine
