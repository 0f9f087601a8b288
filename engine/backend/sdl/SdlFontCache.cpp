/*
 * Supplies a baked glyph atlas and a matching texture for each text size. AtlasFor loads the font
 * through Face, finds or makes the size's entry, adds the text's new characters with Gather, bakes
 * when needed and has Upload turn the bitmap into a texture. A texture that gets replaced goes
 * through Retire and lives until ReleaseRetired, which must wait until the batches using it are
 * drawn.
 */
#include "engine/backend/sdl/SdlFontCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/backend/sdl/SdlTexture.h"
#include "engine/backend/sdl/Utf8.h"
#include "engine/core/App.h"
#include "engine/resources/Resources.h"

namespace engine {

SdlFontCache::SdlFontCache(SDL_Renderer* renderer, App& app) : _renderer(renderer), _app(app) {}

SdlFontCache::~SdlFontCache() {
    DropTextures();
}

// The entries keep their character lists, so the next AtlasFor at a size bakes the same set again.
// No undrawn batch may still use these textures.
void SdlFontCache::DropTextures() {
    ReleaseRetired();
    for (Entry& e : _entries) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
}

void SdlFontCache::Retire(SDL_Texture* texture) {
    if (texture) _retired.push_back(texture);
}

void SdlFontCache::ReleaseRetired() {
    for (SDL_Texture* texture : _retired) SDL_DestroyTexture(texture);
    _retired.clear();
}

const FontFace* SdlFontCache::Face() {
    if (!_faceTried) {
        // Set before loading, so a failed load is not retried and reported again for every text.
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

// The list stays sorted and free of duplicates: with a and c held, the text "abca" inserts only b,
// between them, and returns true.
bool SdlFontCache::Gather(Entry& entry, std::string_view text) {
    std::vector<char32_t>& held = entry.codepoints;
    const std::size_t before = held.size();
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = NextCodepoint(text, at);
        // Others show as the replacement character, which every atlas holds.
        if (!FontFace::Bakes(c)) continue;
        const auto place = std::lower_bound(held.begin(), held.end(), c);
        if (place == held.end() || *place != c) held.insert(place, c);
    }
    return held.size() != before;
}

void SdlFontCache::Upload(Entry& entry) {
    GlyphAtlas& atlas = *entry.atlas;
    const std::vector<std::uint8_t> coverage = atlas.TakeCoverage();
    PixelImage image;
    image.width = atlas.Width();
    image.height = atlas.Height();
    image.rgba.resize(coverage.size() * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        image.rgba[i * 4 + 0] = image.rgba[i * 4 + 1] = image.rgba[i * 4 + 2] = 255;
        image.rgba[i * 4 + 3] = coverage[i];
    }
    std::string error;
    entry.texture = MakeTexture(_renderer, image, error);
    if (!entry.texture) {
        entry.failed = true;
        std::fprintf(stderr, "tessaroo: texts at %d pixels are not drawn: %s\n", entry.pixelSize,
                     error.c_str());
    }
}

SdlFontCache::Baked SdlFontCache::AtlasFor(int pixelSize, std::string_view text) {
    const FontFace* face = Face();
    if (!face) return {};
    pixelSize = std::clamp(pixelSize, 1, FontFace::MAX_PIXEL_SIZE);
    ++_uses;
    auto it = std::find_if(_entries.begin(), _entries.end(),
                           [&](const Entry& e) { return e.pixelSize == pixelSize; });
    if (it == _entries.end()) {
        if (_entries.size() >= MAX_ATLASES) {
            auto oldest = std::min_element(
                _entries.begin(), _entries.end(),
                [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
            // The entry holds a bare pointer, so erasing it alone would leak the texture.
            Retire(oldest->texture);
            _entries.erase(oldest);
        }
        _entries.push_back({});
        it = _entries.end() - 1;
        it->pixelSize = pixelSize;
    }
    it->lastUse = _uses;
    // Keeps a size whose upload failed from being baked and reported again at each draw, for as
    // long as its entry lasts.
    if (it->failed) return {};
    // A new character, or a texture lost with the renderer's: bake again.
    if (Gather(*it, text) || !it->atlas || (!it->texture && it->atlas->Coverage().empty())) {
        // Bakes the whole set, old characters included. The previous atlas is freed at once,
        // unlike its texture, so callers must finish with Baked::atlas before the next AtlasFor.
        it->atlas = face->Bake(pixelSize, it->codepoints);
        Retire(it->texture);
        it->texture = nullptr;
    }
    if (!it->texture) Upload(*it);
    if (!it->texture) return {};
    return {it->atlas.get(), it->texture};
}

}  // namespace engine
