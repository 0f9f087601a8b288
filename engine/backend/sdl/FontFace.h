#pragma once

#include <stb_truetype.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/GlyphAtlas.h"

namespace engine {

// A TrueType font read into memory. Sizes are the em in pixels, so a text's
// font size means what it means in the editor the scenes come from.
class FontFace {
public:
    static constexpr int MAX_PIXEL_SIZE = 160;  // larger texts are drawn scaled up from this

    // Nothing, with a message naming the file in `error`, when it is missing or not a font.
    static std::unique_ptr<FontFace> Load(const std::filesystem::path& file, std::string& error);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Latin text, common punctuation and the replacement character, at a pixel size.
    std::unique_ptr<GlyphAtlas> Bake(int pixelSize) const;
    // Only the given characters that Bakes() and the replacement character:
    // an atlas the size of what a few texts show, each glyph as in the whole one.
    std::unique_ptr<GlyphAtlas> Bake(int pixelSize, std::vector<char32_t> codepoints) const;
    // Whether atlases hold the character; texts show any other as the replacement.
    static bool Bakes(char32_t codepoint);
    // The spacing adjustment between two characters, in pixels at a size.
    float Kerning(char32_t left, char32_t right, float pixelSize) const;

private:
    FontFace() = default;

    std::vector<unsigned char> _data;
    stbtt_fontinfo _info{};  // points into _data
};

}  // namespace engine
