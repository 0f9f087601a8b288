/*
 * Keeps up to two textures per sprite, in a vector indexed by sprite id, and fills each on first
 * request. Get finds or adds the entry and calls Load only when the wanted slot is empty; Load
 * uses a picture already decoded by SpritePreload if there is one, and otherwise decodes the file
 * itself. The destructor destroys the textures, so the renderer must still exist at that point.
 */
#include "engine/backend/sdl/SpriteTextures.h"

#include <SDL.h>

#include <cstdio>

#include "engine/backend/sdl/Greyscale.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/backend/sdl/SdlTexture.h"
#include "engine/backend/sdl/SpritePreload.h"
#include "engine/core/App.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"

namespace engine {

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, App& app) : _renderer(renderer), _app(app) {}

SpriteTextures::~SpriteTextures() {
    DropTextures();
}

void SpriteTextures::DropTextures() {
    for (Entry& e : _entries) {
        if (e.normal) SDL_DestroyTexture(e.normal);
        if (e.grey) SDL_DestroyTexture(e.grey);
        // A null slot makes the next Get load the picture again.
        e.normal = e.grey = nullptr;
    }
}

SpriteTextures::Found SpriteTextures::Get(int spriteId, bool grey) {
    if (spriteId < 0) return {};
    if (static_cast<std::size_t>(spriteId) >= _entries.size()) {
        _entries.resize(static_cast<std::size_t>(spriteId) + 1);
    }
    Entry& entry = _entries[static_cast<std::size_t>(spriteId)];
    if (entry.failed) return {};
    // A reference to the entry's own pointer, so the result of Load is kept for later calls.
    SDL_Texture*& slot = grey ? entry.grey : entry.normal;
    if (!slot) slot = Load(entry, spriteId, grey);
    if (!slot) return {};
    return {slot, entry.width, entry.height, entry.opaque};
}

SDL_Texture* SpriteTextures::Load(Entry& entry, int spriteId, bool grey) {
    const std::string& path = _app.GetRenderer().SpritePath(spriteId);
    std::string error;
    std::optional<DecodedPng> image;
    try {
        const std::filesystem::path file = _app.GetResources().Resolve(path, {".png"});
        std::optional<SpritePreload::Decoded> preloaded;
        if (_app.HasExtension<SpritePreload>()) {
            // Take hands out each file once, so the second look, or a reload after DropTextures,
            // decodes the file here.
            preloaded = _app.Extension<SpritePreload>().Take(file);
        }
        if (preloaded) {
            image = std::move(preloaded->image);
            error = std::move(preloaded->error);
        } else {
            image = DecodePng(file, error);
        }
    } catch (const ResourceError& e) {
        error = e.what();
    }
    SDL_Texture* texture = nullptr;
    if (image) {
        if (grey) MakeGrey(image->rgba.get(), image->Bytes());
        texture = MakeTexture(_renderer, image->rgba.get(), image->width, image->height, error);
    }
    if (!texture) {
        std::fprintf(stderr, "tessaroo: sprite \"%s\" drawn as a plain rectangle: %s\n",
                     path.c_str(), error.c_str());
        // The flag covers both looks and outlasts DropTextures, which keeps the message to one per
        // sprite.
        entry.failed = true;
        return nullptr;
    }
    entry.width = image->width;
    entry.height = image->height;
    entry.opaque = true;
    const std::uint8_t* pixels = image->rgba.get();
    // Alpha is every fourth byte, starting at index 3; the scan ends at the first value below 255.
    for (std::size_t i = 3; i < image->Bytes() && entry.opaque; i += 4) {
        entry.opaque = pixels[i] == 255;
    }
    return texture;
}

}  // namespace engine
