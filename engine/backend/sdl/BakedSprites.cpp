/*
 * Keeps a small cache of filled sprites, each as a multiply picture and an add picture, and draws
 * repeats by copying them. Draw leads: Quantize reduces the triangles to whole pixels and texels,
 * Find looks for a matching bake, and a miss is only remembered until the same triangles come
 * again. Then MakeRoom frees space and Bake fills the two pictures. Quantize leaves its corners,
 * hash and bounds in members that the later steps read, so it must run first. NextFrame ages both
 * the remembered hashes and the bakes.
 */
#include "engine/backend/sdl/BakedSprites.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::uint64_t FNV_OFFSET = 1469598103934665603ull;
constexpr std::uint64_t FNV_PRIME = 1099511628211ull;

// Order matters: mixing a then b gives another hash than b then a. The product simply wraps at 64
// bits.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    return (hash ^ value) * FNV_PRIME;
}

std::uint32_t Packed(SDL_Color c) {
    return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) |
           c.b;
}

// As the renderer cuts a coordinate: towards zero.
bool Cut(float value, int& out) {
    // Written as a negation so that NaN fails too. The upper bound keeps the cast to int within
    // range.
    if (!(value >= 0) || value > 1 << 20) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

BakedSprites::BakedSprites(SDL_Renderer* renderer) : _renderer(renderer) {}

BakedSprites::~BakedSprites() {
    Drop();
}

// Subtracts the entry's area, so it suits only entries already counted in _pixels. The entry stays
// in the vector; the caller removes it.
void BakedSprites::Release(Entry& entry) {
    if (entry.under) SDL_DestroyTexture(entry.under);
    if (entry.over) SDL_DestroyTexture(entry.over);
    entry.under = entry.over = nullptr;
    _pixels -= entry.width * entry.height;
}

void BakedSprites::Drop() {
    for (Entry& e : _entries) Release(e);
    _entries.clear();
    _pixels = 0;
    _metNow.clear();
    _metBefore.clear();
}

void BakedSprites::NextFrame() {
    ++_frame;
    // The list from two frames ago lands in _metNow and is cleared there, so a hash is remembered
    // for this frame and the next only.
    _metBefore.swap(_metNow);
    _metNow.clear();
    for (std::size_t i = 0; i < _entries.size();) {
        // A bake used at frame 100 survives frame 700 and goes at 701. The last entry fills the
        // gap, so i stays put to check the one moved in.
        if (_frame - _entries[i].usedAt > KEEP_FRAMES) {
            Release(_entries[i]);
            _entries[i] = std::move(_entries.back());
            _entries.pop_back();
        } else {
            ++i;
        }
    }
}

bool BakedSprites::Quantize(const SDL_Vertex* vertices, std::size_t count, int textureWidth,
                            int textureHeight) {
    _corners.resize(count * 4);
    int left = 0, top = 0, right = 0, bottom = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const SDL_Vertex& v = vertices[i];
        int x = 0, y = 0, u = 0, w = 0;
        // Off the top or left edge the cut goes the other way (towards zero),
        // so the same triangles a pixel further would not fill alike.
        if (!Cut(v.position.x, x) || !Cut(v.position.y, y)) return false;
        // Texel corners are part of the match: 0.5 across a 64 texel wide texture is cut to 32.
        if (!Cut(v.tex_coord.x * static_cast<float>(textureWidth), u) ||
            !Cut(v.tex_coord.y * static_cast<float>(textureHeight), w)) {
            return false;
        }
        if (i == 0) {
            left = right = x;
            top = bottom = y;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        _corners[i * 4] = x;
        _corners[i * 4 + 1] = y;
        _corners[i * 4 + 2] = u;
        _corners[i * 4 + 3] = w;
    }
    // Bounds come from the cut corners: x from 10.7 to 42.2 gives left 10 and width 32. Draw
    // places the copy with them, and Bake shifts the triangles by them.
    _left = left;
    _top = top;
    _width = right - left;
    _height = bottom - top;
    if (_width <= 0 || _height <= 0 || _width * _height > MOST_PIXELS_EACH) return false;
    std::uint64_t hash = Mix(FNV_OFFSET, count);
    for (std::size_t i = 0; i < count; ++i) {
        // Positions become relative before hashing, so corners at x 10 and 15 and the same pair
        // moved to 110 and 115 both give 0 and 5. Texels stay as they are.
        _corners[i * 4] -= left;
        _corners[i * 4 + 1] -= top;
        for (int k = 0; k < 4; ++k) {
            hash = Mix(hash, static_cast<std::uint32_t>(_corners[i * 4 + k]));
        }
    }
    _hash = hash;
    return true;
}

BakedSprites::Entry* BakedSprites::Find(std::uint64_t sprite, std::uint32_t color) {
    for (Entry& e : _entries) {
        // The hash rejects most entries cheaply; comparing the corners in full keeps two shapes
        // with equal hashes from sharing a picture. _hash must already include sprite and colour,
        // as Draw arranges.
        if (e.hash == _hash && e.sprite == sprite && e.color == color && e.corners == _corners) {
            return &e;
        }
    }
    return nullptr;
}

bool BakedSprites::Draw(std::uint64_t sprite, SDL_Texture* texture, int textureWidth,
                        int textureHeight, const SDL_Vertex* vertices, std::size_t count) {
    // Only whole triangles are taken, three vertices each.
    if (!texture || count < 3 || count % 3 != 0) return false;
    if (!Quantize(vertices, count, textureWidth, textureHeight)) return false;
    const std::uint32_t color = Packed(vertices[0].color);
    _hash = Mix(Mix(_hash, sprite), color);
    Entry* entry = Find(sprite, color);
    if (!entry) {
        // Only hashes are kept here, so a chance collision costs no more than baking one meeting
        // early.
        const bool met = std::find(_metNow.begin(), _metNow.end(), _hash) != _metNow.end() ||
                         std::find(_metBefore.begin(), _metBefore.end(), _hash) != _metBefore.end();
        if (!met) {
            // A first meeting is left to the caller's fill, so a shape seen once never costs a
            // bake. A second one, even within the same frame, goes on to bake.
            _metNow.push_back(_hash);
            return false;
        }
        MakeRoom(_width * _height);
        Entry made;
        made.hash = _hash;
        made.sprite = sprite;
        made.color = color;
        made.corners = _corners;
        made.width = _width;
        made.height = _height;
        // A failed bake may have made one of its textures. They are destroyed by hand because
        // Release would subtract an area not yet added to _pixels.
        if (!Bake(made, texture, vertices, count)) {
            if (made.under) SDL_DestroyTexture(made.under);
            if (made.over) SDL_DestroyTexture(made.over);
            return false;
        }
        _pixels += made.width * made.height;
        _entries.push_back(std::move(made));
        // Taken after push_back, which may move all entries elsewhere.
        entry = &_entries.back();
        ++_made;
    }
    entry->usedAt = _frame;
    const SDL_Rect at{_left, _top, entry->width, entry->height};
    // Multiply first, then add. White at alpha 128 over 200 gives 127*200/255 = 99, then 99 + 128
    // = 227; in the other order the sprite's own colour would be dimmed as well.
    SDL_RenderCopy(_renderer, entry->under, nullptr, &at);
    SDL_RenderCopy(_renderer, entry->over, nullptr, &at);
    ++_copies;
    return true;
}

// Evicts the least recently drawn bakes until the new one fits. Eight sprites of the largest size
// fill the budget exactly, so a single one always fits once the cache is empty.
void BakedSprites::MakeRoom(int pixels) {
    while (!_entries.empty() && _pixels + pixels > MOST_PIXELS) {
        auto oldest =
            std::min_element(_entries.begin(), _entries.end(),
                             [](const Entry& a, const Entry& b) { return a.usedAt < b.usedAt; });
        // Must come before the slot is overwritten, or the pointers to its textures would be lost.
        Release(*oldest);
        *oldest = std::move(_entries.back());
        _entries.pop_back();
    }
}

bool BakedSprites::Bake(Entry& entry, SDL_Texture* texture, const SDL_Vertex* vertices,
                        std::size_t count) {
    const int w = entry.width, h = entry.height;
    SDL_Texture* scratch =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    // Nothing of the renderer's state has changed yet, so there is nothing to restore.
    if (!scratch) return false;
    SDL_Texture* target = SDL_GetRenderTarget(_renderer);
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(_renderer) == SDL_TRUE;
    if (clipped) SDL_RenderGetClipRect(_renderer, &clip);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(_renderer, &r, &g, &b, &a);
    SDL_BlendMode drawMode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(_renderer, &drawMode);

    bool ok = SDL_SetRenderTarget(_renderer, scratch) == 0;
    if (ok) {
        // The bake must hold the whole sprite, not just what the current clip shows.
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        // Transparent black adds nothing to the blend, so what is read back is the sprite's own
        // share and its alpha.
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderClear(_renderer);
        _moved.assign(vertices, vertices + count);
        // Whole pixels: the moved triangles are cut exactly as the originals.
        for (SDL_Vertex& v : _moved) {
            v.position.x -= static_cast<float>(_left);
            v.position.y -= static_cast<float>(_top);
        }
        // Blending is what multiplies colour by alpha here. The mode stays set on the caller's
        // texture afterwards.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        ok = SDL_RenderGeometry(_renderer, texture, _moved.data(), static_cast<int>(count), nullptr,
                                0) == 0;
        _pixelsRead.resize(static_cast<std::size_t>(w) * h);
        // Reads the current target, so it has to happen before the old target is put back.
        ok = ok && SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                        _pixelsRead.data(), w * 4) == 0;
    }
    // Runs after success and failure alike. The target goes back first, since the clip applies to
    // whichever target is current.
    SDL_SetRenderTarget(_renderer, target);
    SDL_RenderSetClipRect(_renderer, clipped ? &clip : nullptr);
    SDL_SetRenderDrawColor(_renderer, r, g, b, a);
    SDL_SetRenderDrawBlendMode(_renderer, drawMode);
    SDL_DestroyTexture(scratch);
    if (!ok) return false;

    // Filled over nothing, each pixel holds (a, c*a/255): the two terms of the blend.
    std::vector<std::uint32_t> under(_pixelsRead.size());
    // Alpha 128 leaves keep at 127, so under becomes 0xFF7F7F7F. An untouched pixel gives white
    // under and black over, which leave the screen as it was. Over is made opaque so that the
    // adding copy does not scale it by alpha again.
    for (std::size_t i = 0; i < _pixelsRead.size(); ++i) {
        const std::uint32_t p = _pixelsRead[i];
        const std::uint32_t keep = 255 - (p >> 24);
        under[i] = 0xFF000000u | (keep << 16) | (keep << 8) | keep;
        _pixelsRead[i] = p | 0xFF000000u;
    }
    entry.under =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    entry.over =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!entry.under || !entry.over) return false;
    if (SDL_UpdateTexture(entry.under, nullptr, under.data(), w * 4) != 0 ||
        SDL_UpdateTexture(entry.over, nullptr, _pixelsRead.data(), w * 4) != 0) {
        return false;
    }
    SDL_SetTextureBlendMode(entry.under, SDL_BLENDMODE_MOD);
    SDL_SetTextureBlendMode(entry.over, SDL_BLENDMODE_ADD);
    return true;
}

}  // namespace engine
