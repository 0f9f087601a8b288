/*
 * Uploads RGBA bytes into a new static SDL texture; the image overload forwards to the pointer
 * one, so both share its checks and settings.
 */
#include "engine/backend/sdl/SdlTexture.h"

#include <SDL.h>

namespace engine {

SDL_Texture* MakeTexture(SDL_Renderer* renderer, const PixelImage& image, std::string& error) {
    return MakeTexture(renderer, image.rgba.data(), image.width, image.height, error);
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, const std::uint8_t* rgba, int width, int height,
                         std::string& error) {
    if (width <= 0 || height <= 0 || !rgba) {
        error = "the picture is empty";
        return nullptr;
    }
    // RGBA32 means the bytes R, G, B, A in memory order on any endianness, so the pixels need no
    // conversion.
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        error = std::string("the renderer refused a ") + std::to_string(width) + "x" +
                std::to_string(height) + " texture (" + SDL_GetError() + ")";
        return nullptr;
    }
    // The pitch assumes rows without padding: a picture 10 pixels wide steps 40 bytes a row.
    SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

}  // namespace engine
