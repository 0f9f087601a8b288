#include "engine/backend/sdl/SdlTexture.h"

#include <SDL.h>

namespace engine {

SDL_Texture* MakeTexture(SDL_Renderer* renderer, const PixelImage& image, std::string& error) {
    if (image.Empty()) {
        error = "the picture is empty";
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!texture) {
        error = std::string("the renderer refused a ") + std::to_string(image.width) + "x" +
                std::to_string(image.height) + " texture (" + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

}  // namespace engine
