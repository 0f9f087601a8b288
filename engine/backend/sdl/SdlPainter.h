#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/backend/sdl/BakedSprites.h"
#include "engine/backend/sdl/SdlFontCache.h"
#include "engine/backend/sdl/SpriteMesh.h"
#include "engine/backend/sdl/SpriteTextures.h"
#include "engine/backend/sdl/TextLayout.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class App;
class FrameSnapshot;

// Which of a frame's items a paint draws: all of them, the backdrop's
// (cleared first, camera clears included), or those over the backdrop
// (over a copy of it; only later cameras' clears).
enum class PaintPass { All, Backdrop, Over };

// A rectangle already on whole pixels (DamageRegion::Clip) as SDL counts it.
SDL_Rect WholePixels(const Rect& r);

// Draws a kept frame with an SDL renderer: each camera's rectangle cleared
// and clipped, then its items in order as triangles through the unit-to-screen
// transform (y flipped, as SDL counts down from the top). Consecutive items on
// the same texture go out in one call.
class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, App& app);
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Draws into the renderer's target; the caller presents. With `damage`
    // (pixels from the top-left) only that part is cleared and drawn again,
    // over a target that still holds the frame before.
    void Paint(const FrameSnapshot& frame, int screenWidth, int screenHeight,
               const SDL_Rect* damage = nullptr);
    // One pass of a layered frame, everywhere or only in `area` (pixels from
    // the top-left). `inBackdrop` says per item which layer it is in; the All
    // pass ignores it.
    void Paint(const FrameSnapshot& frame, int screenWidth, int screenHeight, const SDL_Rect* area,
               PaintPass pass, const std::vector<std::uint8_t>* inBackdrop);
    // The same in each of `areas`, one after the other.
    void Paint(const FrameSnapshot& frame, int screenWidth, int screenHeight,
               const std::vector<Rect>& areas, PaintPass pass,
               const std::vector<std::uint8_t>* inBackdrop);
    void DropTextures();
    // A new frame is about to be painted.
    void NextFrame() { _baked.NextFrame(); }
    // Sprites drawn over the backdrop from bakes rather than as triangles.
    const BakedSprites& Baked() const { return _baked; }
    // Items drawn since the last reset.
    int Count() const { return _count; }
    void ResetCount() { _count = 0; }

private:
    void PaintArea(const FrameSnapshot& frame, int screenWidth, const SDL_Rect* damage,
                   PaintPass pass, const std::vector<std::uint8_t>* inBackdrop);
    void BeginCamera(const DrawCamera& camera, bool clear);
    // The item's bounds meet the damage being drawn again.
    bool Touches(const Rect& bounds) const;
    void PaintSprite(const DrawItem& item);
    void PaintEdges(const DrawItem& item);
    void PaintText(const DrawItem& item, Vec2 boxSize);
    // Starts a new batch when the texture or the blending changes.
    void Use(SDL_Texture* texture, bool opaque);
    void Flush();
    SDL_Vertex Vertex(Vec2 screen, SDL_Color color, Vec2 texture) const;

    SDL_Renderer* _renderer;
    SpriteTextures _sprites;
    SdlFontCache _fonts;
    BakedSprites _baked;
    // This pass draws a layer of a kept frame: its sprites come from bakes.
    bool _bakeThisPass = false;
    std::vector<SDL_Vertex> _itemVertices;
    int _screenHeight = 0;
    bool _partial = false;
    SDL_Rect _damage{};
    bool _cameraVisible = true;  // the camera's clip meets the damage
    std::vector<SDL_Vertex> _vertices;
    SDL_Texture* _batchTexture = nullptr;
    bool _batchOpaque = false;
    std::vector<Vec2> _unitTriangles;
    std::vector<MeshVertex> _mesh;
    std::vector<MeshVertex> _meshScratch;
    // SDL's own software renderer, whose triangles need cutting when large (SplitForSoftwareFill).
    bool _softwareFill = false;
    std::vector<GlyphQuad> _glyphs;
    int _count = 0;
};

}  // namespace engine
