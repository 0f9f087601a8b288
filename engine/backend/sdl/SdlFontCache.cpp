#include "engine/backend/sdl/SdlFontCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/backend/sdl/SdlTexture.h"
#include "engine/core/App.h"
#include "engine/resources/Resources.h"

namespace engine {

SdlFontCache::SdlFontCache(SDL_Renderer* renderer, App& app) : _renderer(renderer), _app(app) {}

SdlFontCache::~SdlFontCache() {
    DropTextures();
}

void SdlFontCache::DropTextures() {
    for (Entry& e : _entries) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
}

const FontFace* SdlFontCache::Face() {
    if (!_faceTried) {
        _faceTried = true;
        std::string error;
        try {
            _face = FontFace::Load(_app.GetResources().Resolve(FONT_RESOURCE, {".ttf"}), error);
        } catch (const ResourceError& e) {
            error = e.what();
        }
        if (!_face) std::fprintf(stderr, "tessaroo: texts are not drawn: %s\n", error.c_str());
    }
    return _face.get();
}

SdlFontCache::Baked SdlFontCache::AtlasFor(int pixelSize) {
    const FontFace* face = Face();
    if (!face) return {};
    pixelSize = std::clamp(pixelSize, 1, FontFace::MAX_PIXEL_SIZE);
    ++_uses;
    auto it = std::find_if(_entries.begin(), _entries.end(),
                           [&](const Entry& e) { return e.atlas->PixelSize() == pixelSize; });
    if (it == _entries.end()) {
        if (_entries.size() >= MAX_ATLASES) {
            auto oldest = std::min_element(
                _entries.begin(), _entries.end(),
                [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
            if (oldest->texture) SDL_DestroyTexture(oldest->texture);
            _entries.erase(oldest);
        }
        _entries.push_back({face->Bake(pixelSize), nullptr, 0, false});
        it = _entries.end() - 1;
    }
    it->lastUse = _uses;
    if (it->failed) return {};
    if (!it->texture) {
        const GlyphAtlas& atlas = *it->atlas;
        PixelImage image;
        image.width = atlas.Width();
        image.height = atlas.Height();
        image.rgba.resize(atlas.Coverage().size() * 4);
        for (std::size_t i = 0; i < atlas.Coverage().size(); ++i) {
            image.rgba[i * 4 + 0] = image.rgba[i * 4 + 1] = image.rgba[i * 4 + 2] = 255;
            image.rgba[i * 4 + 3] = atlas.Coverage()[i];
        }
        std::string error;
        it->texture = MakeTexture(_renderer, image, error);
        if (!it->texture) {
            it->failed = true;
            std::fprintf(stderr, "tessaroo: texts at %d pixels are not drawn: %s\n", pixelSize,
                         error.c_str());
            return {};
        }
    }
    return {it->atlas.get(), it->texture};
}

}  // namespace engine
