#include "engine/backend/sdl/SdlPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/FillShape.h"
#include "engine/backend/sdl/FrameSnapshot.h"
#include "engine/backend/sdl/Greyscale.h"
#include "engine/backend/sdl/SpriteFit.h"
#include "engine/backend/sdl/SpriteMesh.h"

namespace engine {

namespace {

constexpr std::size_t RESERVED_VERTICES = 16384;
// How far a text's width and height may be scaled apart and still count as drawn upright.
constexpr float SNAP_SCALE_TOLERANCE = 0.02f;

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

SDL_Color VertexColor(Color c, float alpha) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(alpha)};
}

// A slice border in shares of the picture, each inner edge a hair inside its
// texel: the software renderer truncates texture coordinates to whole texels,
// and 24 / 320 times 320 may come back as 23.99.
SliceBorder TextureShares(const SliceBorder& texels, int width, int height) {
    constexpr float NUDGE = 1.0f / 64;
    // The left and top edges are read from the picture's origin, the others from its far side.
    const auto share = [](float border, int side, float nudge) {
        if (!(border > 0) || side <= 0) return 0.0f;
        return std::clamp((border + nudge) / static_cast<float>(side), 0.0f, 1.0f);
    };
    return {share(texels.left, width, NUDGE), share(texels.bottom, height, -NUDGE),
            share(texels.right, width, -NUDGE), share(texels.top, height, NUDGE)};
}

}  // namespace

SDL_Rect WholePixels(const Rect& r) {
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
            static_cast<int>(r.h)};
}

SdlPainter::SdlPainter(SDL_Renderer* renderer, App& app)
    : _renderer(renderer), _sprites(renderer, app), _fonts(renderer, app), _baked(renderer) {
    _vertices.reserve(RESERVED_VERTICES);
    _unitTriangles.reserve(64);
    _mesh.reserve(64);
    _meshScratch.reserve(64);
    _glyphs.reserve(256);
    SDL_RendererInfo info{};
    _softwareFill =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SdlPainter::DropTextures() {
    _baked.Drop();
    _sprites.DropTextures();
    _fonts.DropTextures();
}

SDL_Vertex SdlPainter::Vertex(Vec2 screen, SDL_Color color, Vec2 texture) const {
    return {{screen.x, _screenHeight - screen.y}, color, {texture.x, texture.y}};
}

void SdlPainter::Use(SDL_Texture* texture, bool opaque) {
    if (texture != _batchTexture || opaque != _batchOpaque) Flush();
    _batchTexture = texture;
    _batchOpaque = opaque;
}

void SdlPainter::Flush() {
    if (_vertices.empty()) return;
    // Opaque quads skip blending: reading back what lies under them is most
    // of a software renderer's cost for a full-screen background.
    const SDL_BlendMode mode = _batchOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (_batchTexture) {
        SDL_SetTextureBlendMode(_batchTexture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, mode);
    }
    SDL_RenderGeometry(_renderer, _batchTexture, _vertices.data(),
                       static_cast<int>(_vertices.size()), nullptr, 0);
    _vertices.clear();
}

void SdlPainter::Paint(const FrameSnapshot& frame, int screenWidth, int screenHeight,
                       const SDL_Rect* damage) {
    _screenHeight = screenHeight;
    PaintArea(frame, screenWidth, damage, PaintPass::All, nullptr);
}

void SdlPainter::Paint(const FrameSnapshot& frame, int screenWidth, int screenHeight,
                       const SDL_Rect* area, PaintPass pass,
                       const std::vector<std::uint8_t>* inBackdrop) {
    _screenHeight = screenHeight;
    if (area && (area->w <= 0 || area->h <= 0)) return;
    PaintArea(frame, screenWidth, area, pass, inBackdrop);
}

void SdlPainter::Paint(const FrameSnapshot& frame, int screenWidth, int screenHeight,
                       const std::vector<Rect>& areas, PaintPass pass,
                       const std::vector<std::uint8_t>* inBackdrop) {
    for (const Rect& r : areas) {
        const SDL_Rect area = WholePixels(r);
        Paint(frame, screenWidth, screenHeight, &area, pass, inBackdrop);
    }
}

void SdlPainter::PaintArea(const FrameSnapshot& frame, int screenWidth, const SDL_Rect* damage,
                           PaintPass pass, const std::vector<std::uint8_t>* inBackdrop) {
    const int screenHeight = _screenHeight;
    _partial = damage != nullptr;
    if (damage) _damage = *damage;
    const DrawList& list = frame.List();
    if (pass != PaintPass::All && (!inBackdrop || inBackdrop->size() != list.items.size())) {
        pass = PaintPass::All;
    }
    // Only the software renderer fills triangles pixel by pixel. Over the
    // backdrop and where the backdrop is mended, the same few pictures come
    // back again and again (cells, their ghost).
    _bakeThisPass = _softwareFill && pass != PaintPass::All;
    // Clearing is the one full-screen pass that costs next to nothing; when
    // the first camera clears the whole screen anyway, its colour is the clear.
    Color background{0, 0, 0, 1};
    bool firstClearDone = false;
    if (!list.cameras.empty() && list.cameras[0].clearsScreen) {
        const Rect& r = list.cameras[0].pixelRect;
        if (r.x <= 0 && r.y <= 0 && r.x + r.w >= screenWidth && r.y + r.h >= screenHeight) {
            background = list.cameras[0].clearColor;
            firstClearDone = true;
        }
    }
    SDL_RenderSetClipRect(_renderer, _partial ? &_damage : nullptr);
    if (pass != PaintPass::Over) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, Channel(background.r), Channel(background.g),
                               Channel(background.b), 255);
        if (_partial) {
            SDL_RenderFillRect(_renderer, &_damage);  // a clear would ignore the clip
        } else {
            SDL_RenderClear(_renderer);
        }
    }
    std::size_t next = 0;
    for (std::size_t c = 0; c < list.cameras.size(); ++c) {
        // The backdrop holds the first camera's clear; a later camera's clear
        // comes in drawing order, over what came before it.
        const bool clear = pass == PaintPass::Over ? c > 0 : !(c == 0 && firstClearDone);
        BeginCamera(list.cameras[c], clear);
        for (; next < list.items.size() && list.items[next].cameraIndex <= static_cast<int>(c);
             ++next) {
            const DrawItem& item = list.items[next];
            if (item.cameraIndex != static_cast<int>(c) || !_cameraVisible) continue;
            if (pass != PaintPass::All &&
                ((*inBackdrop)[next] != 0) != (pass == PaintPass::Backdrop)) {
                continue;
            }
            if (_partial && !Touches(FrameSnapshot::Bounds(item, screenHeight))) continue;
            ++_count;
            if (item.kind == DrawKind::Text) {
                PaintText(item, frame.BoxSize(next));
            } else {
                PaintSprite(item);
            }
        }
    }
    Flush();
    _fonts.ReleaseRetired();
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void SdlPainter::BeginCamera(const DrawCamera& camera, bool clear) {
    Flush();
    const Rect& r = camera.pixelRect;
    const int left = static_cast<int>(std::lround(r.x));
    const int right = static_cast<int>(std::lround(r.x + r.w));
    const int top = static_cast<int>(std::lround(_screenHeight - (r.y + r.h)));
    const int bottom = static_cast<int>(std::lround(_screenHeight - r.y));
    SDL_Rect clip{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    _cameraVisible = true;
    if (_partial) {
        SDL_Rect both{};
        _cameraVisible = SDL_IntersectRect(&clip, &_damage, &both) == SDL_TRUE;
        if (!_cameraVisible) return;
        clip = both;
    }
    SDL_RenderSetClipRect(_renderer, &clip);
    if (clear && camera.clearsScreen) {
        const Color& k = camera.clearColor;
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, Channel(k.r), Channel(k.g), Channel(k.b), 255);
        SDL_RenderFillRect(_renderer, &clip);
    }
}

bool SdlPainter::Touches(const Rect& bounds) const {
    return bounds.x < _damage.x + _damage.w && bounds.x + bounds.w > _damage.x &&
           bounds.y < _damage.y + _damage.h && bounds.y + bounds.h > _damage.y;
}

void SdlPainter::PaintSprite(const DrawItem& item) {
    const SpriteTextures::Found sprite = _sprites.Get(item.spriteId, item.grey);
    const SDL_Color color = VertexColor(item.grey ? GreyColor(item.color) : item.color, item.alpha);
    Affine2 t = item.transform;
    _mesh.clear();
    if (sprite.texture && item.sliceShares.Any()) {
        AppendSliced(item.sliceShares, TextureShares(item.sliceTexels, sprite.width, sprite.height),
                     _mesh);
    } else {
        if (sprite.texture && item.preserveAspect) {
            t = FitToAspect(t, static_cast<float>(sprite.width), static_cast<float>(sprite.height));
        }
        _unitTriangles.clear();
        AppendFillTriangles(item.fillAmount, item.fillMethod, item.fillOrigin, item.fillClockwise,
                            _unitTriangles);
        for (const Vec2& u : _unitTriangles) _mesh.push_back(PlainVertex(u));
    }
    if (_mesh.empty()) return;
    if (_softwareFill && sprite.texture) {
        SplitForSoftwareFill(_mesh, t, std::max(sprite.width, sprite.height), _meshScratch);
    }
    const bool opaque = color.a == 255 && (!sprite.texture || sprite.opaque);
    if (_bakeThisPass && sprite.texture && !opaque) {
        _itemVertices.clear();
        for (const MeshVertex& v : _mesh) {
            _itemVertices.push_back(Vertex(t.Apply(v.unit), color, v.texture));
        }
        // In drawing order: what is batched goes first.
        Flush();
        const std::uint64_t id =
            static_cast<std::uint64_t>(item.spriteId) * 2 + (item.grey ? 1 : 0);
        if (!_baked.Draw(id, sprite.texture, sprite.width, sprite.height, _itemVertices.data(),
                         _itemVertices.size())) {
            Use(sprite.texture, opaque);
            _vertices.insert(_vertices.end(), _itemVertices.begin(), _itemVertices.end());
        }
    } else {
        Use(sprite.texture, opaque);
        for (const MeshVertex& v : _mesh) {
            _vertices.push_back(Vertex(t.Apply(v.unit), color, v.texture));
        }
    }
    if (item.edges.Any()) PaintEdges(item);
}

void SdlPainter::PaintEdges(const DrawItem& item) {
    const EdgeShades& edges = item.edges;
    const Rect& f = item.edgeFrame;
    for (int i = 0; i < EdgeShades::SIDES; ++i) {
        const auto side = static_cast<EdgeShades::Side>(i);
        const float share = edges.share[side];
        const Color colour = edges.ColourOf(side);
        if (!(share > 0) || !(colour.a > 0)) continue;
        // Each strip is a plain rectangle of its own over the picture.
        Rect r = f;
        if (side == EdgeShades::BOTTOM || side == EdgeShades::TOP) r.h = f.h * share;
        if (side == EdgeShades::TOP) r.y = f.y + f.h - r.h;
        if (side == EdgeShades::LEFT || side == EdgeShades::RIGHT) r.w = f.w * share;
        if (side == EdgeShades::RIGHT) r.x = f.x + f.w - r.w;
        DrawItem strip;
        strip.transform = item.transform * Affine2{r.w, 0, 0, r.h, r.x, r.y};
        strip.color = colour;
        strip.alpha = item.alpha * colour.a;
        PaintSprite(strip);
    }
}

void SdlPainter::PaintText(const DrawItem& item, Vec2 boxSize) {
    if (!item.text || item.text->empty() || item.fontSize <= 0) return;
    const Affine2& t = item.transform;
    const float screenWidth = std::hypot(t.a, t.b);
    const float screenHeight = std::hypot(t.c, t.d);
    if (!(screenWidth > 0 && screenHeight > 0)) return;
    // Texts lay out in their node's own units; without a node, in screen pixels.
    if (!(boxSize.x > 0 && boxSize.y > 0)) boxSize = {screenWidth, screenHeight};
    const float pixelsPerUnit = screenHeight / boxSize.y;
    const float targetPixels = item.fontSize * pixelsPerUnit;
    if (targetPixels < 1) return;
    const int bakedPixels = static_cast<int>(std::lround(targetPixels));
    const SdlFontCache::Baked baked = _fonts.AtlasFor(bakedPixels, *item.text);
    if (!baked.atlas) return;
    const GlyphAtlas& atlas = *baked.atlas;
    TextBox box;
    box.width = boxSize.x;
    box.height = boxSize.y;
    box.scale = static_cast<float>(item.fontSize) / atlas.PixelSize();
    box.alignment = item.alignment;
    _glyphs.clear();
    LayOutText(*item.text, atlas, _fonts.Face(), box, _glyphs);
    if (_glyphs.empty()) return;

    // An upright text baked at its own (rounded) pixel size draws each glyph
    // texel for pixel on a whole pixel: scaled by the few per cent the rounding
    // leaves, SDL's software triangles sample the nearest texel and drop whole
    // columns and rows, the stems of l, i and n first. The pens stay where the
    // unrounded size puts them, so the text keeps its width.
    const bool upright = std::fabs(t.b) < 1e-4f && std::fabs(t.c) < 1e-4f && t.a > 0 && t.d > 0;
    const bool snap =
        upright && atlas.PixelSize() == bakedPixels &&
        std::fabs(screenWidth / boxSize.x - pixelsPerUnit) < SNAP_SCALE_TOLERANCE * pixelsPerUnit;
    const SDL_Color color = VertexColor(item.color, item.alpha);
    const float atlasW = static_cast<float>(atlas.Width());
    const float atlasH = static_cast<float>(atlas.Height());
    Use(baked.texture, false);
    for (const GlyphQuad& q : _glyphs) {
        // Exact: an atlas's sides are powers of two.
        const float s0 = q.x0 / atlasW, s1 = q.x1 / atlasW;
        const float t0 = q.y0 / atlasH, t1 = q.y1 / atlasH;
        Vec2 bottomLeft = t.Apply({q.left / boxSize.x, q.bottom / boxSize.y});
        Vec2 bottomRight = t.Apply({q.right / boxSize.x, q.bottom / boxSize.y});
        Vec2 topRight = t.Apply({q.right / boxSize.x, q.top / boxSize.y});
        Vec2 topLeft = t.Apply({q.left / boxSize.x, q.top / boxSize.y});
        if (snap) {
            // The glyph's top-left on a whole pixel, its size exactly the atlas's.
            const float x = std::round(topLeft.x);
            const float y = _screenHeight - std::round(_screenHeight - topLeft.y);
            const float w = static_cast<float>(q.x1 - q.x0);
            const float h = static_cast<float>(q.y1 - q.y0);
            topLeft = {x, y};
            topRight = {x + w, y};
            bottomLeft = {x, y - h};
            bottomRight = {x + w, y - h};
        }
        const SDL_Vertex v0 = Vertex(bottomLeft, color, {s0, t1});
        const SDL_Vertex v1 = Vertex(bottomRight, color, {s1, t1});
        const SDL_Vertex v2 = Vertex(topRight, color, {s1, t0});
        const SDL_Vertex v3 = Vertex(topLeft, color, {s0, t0});
        // Split along the top-left to bottom-right diagonal: SDL's software
        // renderer copies such an upright pair as a plain rectangle, texel for
        // pixel, where the other diagonal makes it a flipped copy that it
        // resamples, doubling one column and row in every few and dropping
        // another (the stem of an l, the foot of a 2).
        _vertices.insert(_vertices.end(), {v3, v2, v1, v3, v1, v0});
    }
}

}  // namespace engine
