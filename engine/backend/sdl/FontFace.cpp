/*
 * Loads a font file and rasterizes chosen characters into a glyph atlas. Load reads the bytes and
 * initializes the stb font data that Kerning and Bake use. Bake reduces the wanted characters to
 * sorted runs, packs them into a coverage bitmap that grows until they fit, and hands bitmap,
 * lookup ranges and glyph boxes to a GlyphAtlas. Kerning, packing and line metrics all scale by
 * the em, so they agree at a given pixel size.
 */
#include "engine/backend/sdl/FontFace.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/backend/sdl/Utf8.h"
#include "engine/resources/FileBytes.h"

namespace engine {

namespace {

// Covers first up to, but not including, first + count: 0x20 with 95 ends at 0x7E.
struct CodeRange {
    char32_t first;
    int count;
};

// Latin-1, the dashes, quotes, bullet and ellipsis of General Punctuation, the
// euro and trade mark signs, and the replacement character for everything else.
constexpr CodeRange BAKED_RANGES[] = {
    {0x20, 95}, {0xA0, 96}, {0x2010, 24}, {0x20AC, 1}, {0x2122, 1}, {REPLACEMENT_CHARACTER, 1},
};
// Blank pixels the packer keeps between glyphs, so filtered sampling at one glyph's edge does not
// pick up its neighbour.
constexpr int PADDING = 1;
constexpr int MAX_ATLAS_SIDE = 4096;

// Starts at 64 and stops at MAX_ATLAS_SIDE even when n is larger: 300 gives 512, 5000 gives 4096.
int NextPowerOfTwo(int n) {
    int p = 64;
    while (p < n && p < MAX_ATLAS_SIDE) p *= 2;
    return p;
}

}  // namespace

// The font info keeps pointing into _data, so the bytes must be read before it is set up and stay
// unchanged for the life of the face.
std::unique_ptr<FontFace> FontFace::Load(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<FontFace> face(new FontFace());
    if (!ReadFileBytes(file, face->_data, error)) {
        error = file.string() + ": " + error;
        return nullptr;
    }
    // Shorter than a font header cannot be one (and stb would read past it).
    const int offset =
        face->_data.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(face->_data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->_info, face->_data.data(), offset)) {
        error = file.string() + ": expected a TrueType font";
        return nullptr;
    }
    return face;
}

float FontFace::Kerning(char32_t left, char32_t right, float pixelSize) const {
    // Without either kerning table there is nothing to look up.
    if (!_info.kern && !_info.gpos) return 0;
    const int units =
        stbtt_GetCodepointKernAdvance(&_info, static_cast<int>(left), static_cast<int>(right));
    // Font units become pixels through the em: -128 units in a 2048 unit em at 32 pixels is -2.
    return units ? units * stbtt_ScaleForMappingEmToPixels(&_info, pixelSize) : 0;
}

bool FontFace::Bakes(char32_t codepoint) {
    return std::any_of(std::begin(BAKED_RANGES), std::end(BAKED_RANGES), [&](const CodeRange& r) {
        return codepoint >= r.first && codepoint < r.first + static_cast<char32_t>(r.count);
    });
}

std::unique_ptr<GlyphAtlas> FontFace::Bake(int pixelSize) const {
    std::vector<char32_t> all;
    for (const CodeRange& r : BAKED_RANGES) {
        for (int i = 0; i < r.count; ++i) all.push_back(r.first + static_cast<char32_t>(i));
    }
    return Bake(pixelSize, std::move(all));
}

std::unique_ptr<GlyphAtlas> FontFace::Bake(int pixelSize, std::vector<char32_t> codepoints) const {
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    // Added before the filter, which it passes, so the list is never empty and the atlas always
    // has its fallback glyph.
    codepoints.push_back(REPLACEMENT_CHARACTER);
    std::erase_if(codepoints, [](char32_t c) { return !Bakes(c); });
    // Sorting puts duplicates side by side for unique and lets the loop below find consecutive
    // characters.
    std::sort(codepoints.begin(), codepoints.end());
    codepoints.erase(std::unique(codepoints.begin(), codepoints.end()), codepoints.end());
    // Runs of consecutive characters, one packed range each.
    std::vector<CodeRange> runs;
    // 0x41, 0x42, 0x43 and 0x61 become the runs {0x41, 3} and {0x61, 1}.
    for (char32_t c : codepoints) {
        if (!runs.empty() && runs.back().first + static_cast<char32_t>(runs.back().count) == c) {
            ++runs.back().count;
        } else {
            runs.push_back({c, 1});
        }
    }
    const int glyphCount = static_cast<int>(codepoints.size());

    // Sized once up front: the ranges below hold pointers into it, so it must not grow afterwards.
    std::vector<stbtt_packedchar> packed(static_cast<std::size_t>(glyphCount));
    std::vector<stbtt_pack_range> ranges;
    std::vector<GlyphAtlas::Range> lookup;
    int index = 0;
    for (const CodeRange& r : runs) {
        stbtt_pack_range range{};
        // STBTT_POINT_SIZE makes stb take the size as the em rather than as the height from ascent
        // to descent.
        range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
        range.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        range.num_chars = r.count;
        range.chardata_for_range = &packed[static_cast<std::size_t>(index)];
        ranges.push_back(range);
        // Records where the run's glyphs start, in the same order as packed and later glyphs.
        lookup.push_back({r.first, r.count, index});
        index += r.count;
    }

    // A first guess from the glyph count, grown until everything fits.
    const double cell = (pixelSize * 0.75 + 2 * PADDING) * (pixelSize * 1.25 + 2 * PADDING);
    // At 32 pixels a cell is 26 * 42 = 1092; with all 218 characters and a fifth to spare the side
    // comes to 535, so 1024 is tried first.
    int width = NextPowerOfTwo(static_cast<int>(std::ceil(std::sqrt(cell * glyphCount * 1.2))));
    int height = width;
    std::vector<std::uint8_t> coverage;
    // Each failed try doubles the shorter side, width first when they are equal: 512 by 512, 1024
    // by 512, 1024 by 1024. At the largest size the loop ends whether or not everything fitted.
    for (;;) {
        // Cleared for each try, since the size changes and a failed pack may have drawn some
        // glyphs.
        coverage.assign(static_cast<std::size_t>(width) * height, 0);
        stbtt_pack_context context;
        bool fits = stbtt_PackBegin(&context, coverage.data(), width, height, 0, PADDING, nullptr);
        if (fits) {
            stbtt_PackSetOversampling(&context, 1, 1);
            fits = stbtt_PackFontRanges(&context, _data.data(), 0, ranges.data(),
                                        static_cast<int>(ranges.size())) != 0;
            stbtt_PackEnd(&context);
        }
        if (fits || (width >= MAX_ATLAS_SIDE && height >= MAX_ATLAS_SIDE)) break;
        (height < width ? height : width) *= 2;
    }

    std::vector<Glyph> glyphs;
    glyphs.reserve(packed.size());
    for (const stbtt_packedchar& p : packed) {
        glyphs.push_back({p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xadvance});
    }
    int ascent = 0, descent = 0, lineGap = 0;
    // These metrics come in font units, hence the scaling below; descent keeps the font's sign,
    // typically negative.
    stbtt_GetFontVMetrics(&_info, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForMappingEmToPixels(&_info, static_cast<float>(pixelSize));
    return std::make_unique<GlyphAtlas>(pixelSize, width, height, std::move(coverage),
                                        std::move(lookup), std::move(glyphs), ascent * scale,
                                        descent * scale, lineGap * scale);
}

}  // namespace engine
