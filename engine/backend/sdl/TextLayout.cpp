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
        if (previous && kerning) pen += kerning->Kerning(previous, c, atlas.PixelSize());
        const Glyph& glyph = atlas.Find(c);
        visit(glyph, pen);
        pen += glyph.advance;
        previous = c;
    }
    return pen;
}

}  // namespace

float MeasureLine(std::string_view line, const GlyphAtlas& atlas, const FontFace* kerning) {
    return WalkLine(line, atlas, kerning, [](const Glyph&, float) {});
}

void LayOutText(std::string_view text, const GlyphAtlas& atlas, const FontFace* kerning,
                const TextBox& box, std::vector<GlyphQuad>& out) {
    const float s = box.scale;
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    const float lineBox = (atlas.Ascent() - atlas.Descent()) * s;
    const float gap = atlas.LineGap() * s;
    const float block = lines * lineBox + (lines - 1) * gap;
    float baseline = (box.height + block) / 2 - atlas.Ascent() * s;

    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        const float width = MeasureLine(line, atlas, kerning) * s;
        float origin = 0;
        if (box.alignment == TextAlignment::Center) origin = (box.width - width) / 2;
        if (box.alignment == TextAlignment::Right) origin = box.width - width;
        WalkLine(line, atlas, kerning, [&](const Glyph& g, float pen) {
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
        start = end + 1;
    }
}

}  // namespace engine
