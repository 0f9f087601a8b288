/*
 * Breaks a text into lines and places its glyphs in a box. LayOutText runs the same line breaking
 * twice: first to count the lines, which fixes the height of the block, then to align each line
 * and emit its quads. Measuring and placing both go through WalkLine, so the width a line is
 * wrapped by matches the pens its glyphs get. Widths stay in atlas pixels until the box's scale is
 * applied.
 */
#include "engine/backend/sdl/TextLayout.h"

#include "engine/backend/sdl/FontFace.h"
#include "engine/backend/sdl/Utf8.h"

namespace engine {

namespace {

// Calls `visit(glyph, penX)` for each character of the line, pens in atlas pixels.
template <class Visit>
float WalkLine(std::string_view line, const GlyphAtlas& atlas, const FontFace* kerning,
               Visit&& visit) {
    float pen = 0;
    char32_t previous = 0;
    for (std::size_t at = 0; at < line.size();) {
        char32_t c = NextCodepoint(line, at);
        if (c == U'\r') continue;
        if (!atlas.Has(c)) c = atlas.Has(REPLACEMENT_CHARACTER) ? REPLACEMENT_CHARACTER : U'?';
        // Kerning uses the character after substitution; the first one has no predecessor and gets
        // none.
        if (previous && kerning) pen += kerning->Kerning(previous, c, atlas.PixelSize());
        const Glyph& glyph = atlas.Find(c);
        visit(glyph, pen);
        pen += glyph.advance;
        previous = c;
    }
    return pen;
}

// Calls `visit(line)` for each line the text shows: split at '\n', and a line
// wider than `maxWidth` (atlas pixels) broken at its last space that fits. A
// word longer than the box stays whole on a line of its own.
template <class Visit>
void ForEachLine(std::string_view text, const GlyphAtlas& atlas, const FontFace* kerning,
                 float maxWidth, Visit&& visit) {
    std::size_t start = 0;
    // The <= lets empty text, or text ending in '\n', still yield a last empty line: "a\n" has
    // size 2, and start = 2 gives the second line.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view rest = text.substr(start, end - start);
        while (MeasureLine(rest, atlas, kerning) > maxWidth) {
            std::size_t cut = std::string_view::npos;
            for (std::size_t space = rest.find(' '); space != std::string_view::npos;
                 space = rest.find(' ', space + 1)) {
                if (MeasureLine(rest.substr(0, space), atlas, kerning) > maxWidth) break;
                cut = space;
            }
            // Not even the first word fits, so it gets a line of its own; with no space left, the
            // rest is shown whole.
            if (cut == std::string_view::npos) cut = rest.find(' ');
            if (cut == std::string_view::npos) break;
            visit(rest.substr(0, cut));
            // Only the space at the cut is dropped.
            rest = rest.substr(cut + 1);
        }
        visit(rest);
        start = end + 1;
    }
}

}  // namespace

float MeasureLine(std::string_view line, const GlyphAtlas& atlas, const FontFace* kerning) {
    return WalkLine(line, atlas, kerning, [](const Glyph&, float) {});
}

void LayOutText(std::string_view text, const GlyphAtlas& atlas, const FontFace* kerning,
                const TextBox& box, std::vector<GlyphQuad>& out) {
    const float s = box.scale;
    // The wrap width in atlas pixels: a box 300 wide at scale 0.5 takes 600.
    const float maxWidth = s > 0 ? box.width / s : 0;
    std::size_t lines = 0;
    ForEachLine(text, atlas, kerning, maxWidth, [&lines](std::string_view) { ++lines; });
    const float lineBox = (atlas.Ascent() - atlas.Descent()) * s;
    const float gap = atlas.LineGap() * s;
    // ForEachLine visits at least one line, so the unsigned lines - 1 cannot wrap around.
    const float block = lines * lineBox + (lines - 1) * gap;
    // With height 100, block 40 and a scaled ascent of 15, the block's top is at 70 and the first
    // baseline at 55.
    float baseline = (box.height + block) / 2 - atlas.Ascent() * s;

    ForEachLine(text, atlas, kerning, maxWidth, [&](std::string_view line) {
        const float width = MeasureLine(line, atlas, kerning) * s;
        float origin = 0;
        if (box.alignment == TextAlignment::Center) origin = (box.width - width) / 2;
        if (box.alignment == TextAlignment::Right) origin = box.width - width;
        WalkLine(line, atlas, kerning, [&](const Glyph& g, float pen) {
            // Nothing to draw, but WalkLine still advances the pen.
            if (g.x1 <= g.x0 || g.y1 <= g.y0) return;
            GlyphQuad q;
            q.left = origin + (pen + g.left) * s;
            q.right = q.left + (g.x1 - g.x0) * s;
            q.top = baseline - g.top * s;
            q.bottom = q.top - (g.y1 - g.y0) * s;
            q.x0 = g.x0, q.y0 = g.y0, q.x1 = g.x1, q.y1 = g.y1;
            out.push_back(q);
        });
        baseline -= lineBox + gap;
    });
}

}  // namespace engine
