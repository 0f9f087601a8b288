#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// SDL's software renderer fills a textured triangle pixel by pixel, with two
// 64-bit divisions for each, which makes a blended sprite cost several times
// what copying its pixels would. A sprite drawn again and again at the same
// size (a dragged piece's cells, their ghost, lit cells; clipped to each
// changed rectangle) is filled once into pictures of its own and then copied
// pixel for pixel.
//
// The copy gives exactly the pixels filling would. The renderer cuts each
// corner to whole pixels and each texture coordinate to whole texels, so
// triangles moved by whole pixels fill alike; a blended fill writes
// c*a/255 + (255 - a)*under/255 in integers, and the bake keeps its two
// terms: (255 - a) for a multiplying copy (SDL_BLENDMODE_MOD: s*under/255),
// then c*a/255 opaque for an adding copy (SDL_BLENDMODE_ADD), which makes the
// same sum. A plain copy of a clipped rectangle also keeps every pixel where
// it was, where a clipped fill of the same triangles does too.
class BakedSprites {
public:
    // Larger sprites are drawn as triangles: they are rarely drawn twice alike.
    static constexpr int MOST_PIXELS_EACH = 1 << 16;
    // All bakes together, in pixels (two pictures of four bytes each).
    static constexpr int MOST_PIXELS = 1 << 19;
    // A bake no drawn frame has used for this long is let go.
    static constexpr std::uint64_t KEEP_FRAMES = 600;

    explicit BakedSprites(SDL_Renderer* renderer);
    ~BakedSprites();
    BakedSprites(const BakedSprites&) = delete;
    BakedSprites& operator=(const BakedSprites&) = delete;

    // Draws the triangles of one blended sprite as filling them would: from
    // its bake, baked now when these same triangles (moved by whole pixels)
    // were met before in this frame or the one before. False when the caller
    // must fill them: first met, too large, or partly off the top or left
    // edge. `sprite` tells the picture apart for as long as it lives; all
    // vertices are of one colour.
    bool Draw(std::uint64_t sprite, SDL_Texture* texture, int textureWidth, int textureHeight,
              const SDL_Vertex* vertices, std::size_t count);
    // A new frame begins; bakes left unused for long are let go.
    void NextFrame();
    // Lets every bake go (the pictures they were made from are gone).
    void Drop();

    std::size_t Count() const { return _entries.size(); }
    int Pixels() const { return _pixels; }
    // Bakes made since the start, and copies drawn from them.
    int BakesMade() const { return _made; }
    int CopiesDrawn() const { return _copies; }

private:
    struct Entry {
        std::uint64_t hash = 0;
        std::uint64_t sprite = 0;
        std::uint32_t color = 0;
        std::vector<int> corners;      // per vertex: x, y from the top-left, texel u, v
        SDL_Texture* under = nullptr;  // (255 - a) in each channel, multiplied
        SDL_Texture* over = nullptr;   // c * a / 255, opaque, added
        int width = 0, height = 0;
        std::uint64_t usedAt = 0;
    };

    // False when the triangles cannot be baked at all.
    bool Quantize(const SDL_Vertex* vertices, std::size_t count, int textureWidth,
                  int textureHeight);
    Entry* Find(std::uint64_t sprite, std::uint32_t color);
    bool Bake(Entry& entry, SDL_Texture* texture, const SDL_Vertex* vertices, std::size_t count);
    void Release(Entry& entry);
    void MakeRoom(int pixels);

    SDL_Renderer* _renderer;
    std::vector<Entry> _entries;
    int _pixels = 0;
    std::uint64_t _frame = 0;
    // Triangles met this frame and the one before, by hash.
    std::vector<std::uint64_t> _metNow, _metBefore;
    // Scratch of Quantize.
    std::vector<int> _corners;
    std::uint64_t _hash = 0;
    int _left = 0, _top = 0, _width = 0, _height = 0;
    std::vector<SDL_Vertex> _moved;
    std::vector<std::uint32_t> _pixelsRead;
    int _made = 0;
    int _copies = 0;
};

}  // namespace engine
