#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// One character's picture in an atlas and where it sits against the pen.
struct Glyph {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // its box in the atlas, pixels from the top-left
    float left = 0, top = 0;             // offset of that box from the pen, y down
    float advance = 0;                   // how far the pen moves after it
};

// The characters of one font baked at one pixel size: a coverage bitmap and
// the metrics text layout needs, all in pixels of that size.
class GlyphAtlas {
public:
    struct Range {
        char32_t first = 0;
        int count = 0;
        int index = 0;  // of its first glyph in the table
    };

    GlyphAtlas(int pixelSize, int width, int height, std::vector<std::uint8_t> coverage,
               std::vector<Range> ranges, std::vector<Glyph> glyphs, float ascent, float descent,
               float lineGap);

    int PixelSize() const { return _pixelSize; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // One byte a pixel, rows from the top; empty once taken.
    const std::vector<std::uint8_t>& Coverage() const { return _coverage; }
    // Hands the bitmap over (to be uploaded); the metrics stay for layout.
    std::vector<std::uint8_t> TakeCoverage() { return std::exchange(_coverage, {}); }
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }  // below the baseline: negative
    float LineGap() const { return _lineGap; }

    // The character's glyph, or the replacement character's for one not baked.
    const Glyph& Find(char32_t codepoint) const;
    bool Has(char32_t codepoint) const;

private:
    const Glyph* Lookup(char32_t codepoint) const;

    int _pixelSize;
    int _width, _height;
    std::vector<std::uint8_t> _coverage;
    std::vector<Range> _ranges;
    std::vector<Glyph> _glyphs;
    float _ascent, _descent, _lineGap;
    Glyph _empty;
};

}  // namespace engine
