#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A few rectangles (pixels from the top-left) that together cover what must
// be drawn again. They may overlap (drawing a place twice gives the same
// picture); ones whose join covers no more than they do are joined, and past
// a handful the two whose join wastes least, so painting stays a few passes.
class DamageRegion {
public:
    static constexpr std::size_t MOST_RECTS = 8;

    void Clear() { _rects.clear(); }
    // Empty rectangles add nothing.
    void Add(const Rect& rect);
    bool Empty() const { return _rects.empty(); }
    const std::vector<Rect>& Rects() const { return _rects; }
    // One rectangle around all of them; empty when there is none.
    Rect Bounds() const;
    bool Touches(const Rect& rect) const;
    // Whole pixels, within the screen: what the rectangles cover, rounded outwards.
    void Clip(int width, int height);

    static bool Overlap(const Rect& a, const Rect& b);
    static Rect Join(const Rect& a, const Rect& b);
    // What the join of two rectangles covers beyond them (negative when they overlap).
    static float Waste(const Rect& a, const Rect& b);

private:
    void Settle();

    std::vector<Rect> _rects;
    std::vector<Rect> _scratch;  // kept for its capacity
};

}  // namespace engine
