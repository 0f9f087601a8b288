#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/backend/sdl/FontFace.h"
#include "engine/backend/sdl/GlyphAtlas.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class App;

// The game's font and its atlases, one per pixel size in use, each holding
// only the characters texts at that size have shown (baked again, rarely,
// when a new one turns up) and uploaded as a white texture whose alpha is the
// coverage; the bitmap is not kept beside it. The least recently used are let
// go beyond a few dozen sizes, so a text that grows under a tween does not
// keep every size it passed through.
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
    // The atlas and texture for a pixel size holding every character of
    // `text`; nothing without a font. A texture it replaces stays valid until
    // ReleaseRetired(), so a batch already drawing from it can still go out.
    Baked AtlasFor(int pixelSize, std::string_view text);
    // After the frame's last batch: frees the textures replaced during it.
    void ReleaseRetired();
    void DropTextures();

private:
    struct Entry {
        int pixelSize = 0;
        std::vector<char32_t> codepoints;  // sorted: what the atlas holds
        std::unique_ptr<GlyphAtlas> atlas;
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUse = 0;
        bool failed = false;
    };

    // Adds the characters of `text` the entry lacks; true when there were any.
    static bool Gather(Entry& entry, std::string_view text);
    void Upload(Entry& entry);
    void Retire(SDL_Texture* texture);

    SDL_Renderer* _renderer;
    App& _app;
    std::unique_ptr<FontFace> _face;
    bool _faceTried = false;
    std::vector<Entry> _entries;
    std::vector<SDL_Texture*> _retired;
    std::uint64_t _uses = 0;
};

}  // namespace engine
