/*
 * Finds a character's glyph through a list of codepoint ranges, each pointing at a run in one
 * glyph table, with fallbacks for characters that were not baked.
 */
#include "engine/backend/sdl/GlyphAtlas.h"

#include "engine/backend/sdl/Utf8.h"

namespace engine {

GlyphAtlas::GlyphAtlas(int pixelSize, int width, int height, std::vector<std::uint8_t> coverage,
                       std::vector<Range> ranges, std::vector<Glyph> glyphs, float ascent,
                       float descent, float lineGap)
    : _pixelSize(pixelSize),
      _width(width),
      _height(height),
      _coverage(std::move(coverage)),
      _ranges(std::move(ranges)),
      _glyphs(std::move(glyphs)),
      _ascent(ascent),
      _descent(descent),
      _lineGap(lineGap) {}

const Glyph* GlyphAtlas::Lookup(char32_t codepoint) const {
    for (const Range& r : _ranges) {
        if (codepoint >= r.first && codepoint < r.first + static_cast<char32_t>(r.count)) {
            // With first 'A' and index 10, 'C' maps to glyph 12. An index past the table counts as
            // not baked, and later ranges are not tried.
            const std::size_t i = static_cast<std::size_t>(r.index) + (codepoint - r.first);
            return i < _glyphs.size() ? &_glyphs[i] : nullptr;
        }
    }
    return nullptr;
}

bool GlyphAtlas::Has(char32_t codepoint) const {
    return Lookup(codepoint) != nullptr;
}

// Tries the character, the replacement character, then '?'; failing all, it returns a blank glyph
// with zero advance. The reference belongs to the atlas and must not outlive it.
const Glyph& GlyphAtlas::Find(char32_t codepoint) const {
    if (const Glyph* g = Lookup(codepoint)) return *g;
    if (const Glyph* g = Lookup(REPLACEMENT_CHARACTER)) return *g;
    if (const Glyph* g = Lookup(U'?')) return *g;
    return _empty;
}

}  // namespace engine
