#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backend/sdl/FontFace.h"
#include "engine/backend/sdl/GlyphAtlas.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class App;

// The game's font and its atlases, one per pixel size in use, each baked on
// first use and uploaded as a white texture whose alpha is the coverage. The
// least recently used are let go beyond a few dozen sizes, so a text that
// grows under a tween does not keep every size it passed through.
class SdlFontCache {
public:
    static constexpr const char* FONT_RESOURCE = "Fonts/DejaVuSans";
    static constexpr std::size_t MAX_ATLASES = 24;

    struct Baked {
        const GlyphAtlas* atlas = nullptr;
        SDL_Texture* texture = nullptr;
    };

    SdlFontCache(SDL_Renderer* renderer, App& app);
    ~SdlFontCache();
    SdlFontCache(const SdlFontCache&) = delete;
    SdlFontCache& operator=(const SdlFontCache&) = delete;

    // The font, read on first use; null (reported once) when it cannot be.
    const FontFace* Face();
    // The atlas and texture for a pixel size; nothing without a font.
    Baked AtlasFor(int pixelSize);
    void DropTextures();

private:
    struct Entry {
        std::unique_ptr<GlyphAtlas> atlas;
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUse = 0;
        bool failed = false;
    };

    SDL_Renderer* _renderer;
    App& _app;
    std::unique_ptr<FontFace> _face;
    bool _faceTried = false;
    std::vector<Entry> _entries;
    std::uint64_t _uses = 0;
};

}  // namespace engine
