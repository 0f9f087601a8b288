/*
 * Maintains a short list of rectangles covering everything added to it. Add absorbs rectangles
 * that can be joined at no cost and hands over to Settle when the list grows past its limit;
 * Settle merges the cheapest pair and passes the result back through Add. Clip rebuilds the list
 * the same way after rounding to the screen. The order of the list carries no meaning, so removals
 * fill the gap with the last element.
 */
#include "engine/backend/sdl/DamageRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

float Area(const Rect& r) {
    return r.w * r.h;
}

}  // namespace

// Strict comparisons: rectangles that share only an edge, such as x 0 to 10 and 10 to 20, do not
// overlap.
bool DamageRegion::Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Rect DamageRegion::Join(const Rect& a, const Rect& b) {
    const float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const float right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

// Two 10 by 10 squares shifted by 5 in x give 150 - 200 = -50. A 100 by 10 row crossing a 100
// tall, 10 wide column gives 10000 - 2000 = 8000.
float DamageRegion::Waste(const Rect& a, const Rect& b) {
    return Area(Join(a, b)) - Area(a) - Area(b);
}

void DamageRegion::Add(const Rect& rect) {
    // The negated test also turns away NaN sizes.
    if (!(rect.w > 0 && rect.h > 0)) return;
    Rect joined = rect;
    // Rectangles that overlap enough to cost nothing joined go as one; a row
    // and a column crossing stay two, or they would take the board between.
    for (bool grew = true; grew;) {
        // Each join enlarges the rectangle, which may now reach ones already passed over, so the
        // scan starts again until nothing more joins.
        grew = false;
        for (std::size_t i = 0; i < _rects.size(); ++i) {
            if (!Overlap(_rects[i], joined) || Waste(_rects[i], joined) > 0) continue;
            joined = Join(_rects[i], joined);
            _rects[i] = _rects.back();
            _rects.pop_back();
            grew = true;
            break;
        }
    }
    _rects.push_back(joined);
    if (_rects.size() > MOST_RECTS) Settle();
}

void DamageRegion::Settle() {
    // Two go out and at most one comes back through Add, so nine become at most eight and the
    // nested Add does not settle again.
    while (_rects.size() > MOST_RECTS) {
        std::size_t bestI = 0, bestJ = 1;
        float bestWaste = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < _rects.size(); ++i) {
            for (std::size_t j = i + 1; j < _rects.size(); ++j) {
                const float waste = Waste(_rects[i], _rects[j]);
                if (waste < bestWaste) {
                    bestWaste = waste;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        const Rect joined = Join(_rects[bestI], _rects[bestJ]);
        // The higher index goes first: bestI is below it and stays valid after the pop.
        _rects[bestJ] = _rects.back();
        _rects.pop_back();
        _rects[bestI] = _rects.back();
        _rects.pop_back();
        Add(joined);
    }
}

Rect DamageRegion::Bounds() const {
    if (_rects.empty()) return {};
    Rect all = _rects[0];
    for (const Rect& r : _rects) all = Join(all, r);
    return all;
}

bool DamageRegion::Touches(const Rect& rect) const {
    return std::any_of(_rects.begin(), _rects.end(),
                       [&](const Rect& r) { return Overlap(r, rect); });
}

void DamageRegion::Clip(int width, int height) {
    // Add writes to _rects, so the old rectangles are read from the scratch list.
    _scratch.swap(_rects);
    _rects.clear();
    for (const Rect& r : _scratch) {
        // From x 10.3 to 15.5 becomes 10 to 16. A rectangle wholly off the screen ends with no
        // positive width or height, and Add drops it.
        const float left = std::max(0.0f, std::floor(r.x));
        const float top = std::max(0.0f, std::floor(r.y));
        const float right = std::min(static_cast<float>(width), std::ceil(r.x + r.w));
        const float bottom = std::min(static_cast<float>(height), std::ceil(r.y + r.h));
        // Rounding out may make neighbours meet: Add joins them again.
        Add({left, top, right - left, bottom - top});
    }
    _scratch.clear();
}

}  // namespace engine
