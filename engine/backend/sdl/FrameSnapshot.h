#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

// A copy of the frame last put on screen, its texts copied too, so it can be
// drawn again (expose, screenshot) after the components it came from have
// changed, and compared with the next frame to skip drawing what would look
// the same. Taking a list no longer than before allocates nothing.
class FrameSnapshot {
public:
    // True when drawing `list` at this screen size would show exactly the kept frame.
    bool Matches(const DrawList& list, int width, int height) const;
    // The screen area (pixels, from the top-left) where drawing `list` would
    // differ from the kept frame: every changed item's old and new bounds.
    // Nothing when only a whole redraw will do (another size, other cameras,
    // items added or removed); an empty rectangle when nothing changed.
    std::optional<Rect> Damage(const DrawList& list, int width, int height) const;
    // A damage rectangle that covers any pixel at all.
    static bool Changes(const Rect& damage) { return damage.w > 0 && damage.h > 0; }
    // Where an item can put pixels (from the top-left), a little generous.
    static Rect Bounds(const DrawItem& item, int screenHeight);
    void Take(const DrawList& list, int width, int height);
    void Clear() { _taken = false; }

    bool Taken() const { return _taken; }
    // The screen size the kept frame was built for.
    int Width() const { return _width; }
    int Height() const { return _height; }
    // The kept frame; its texts point into the snapshot and its nodes are
    // cleared, as they may be gone by the time it is drawn again.
    const DrawList& List() const { return _list; }
    // The size of the item's node when it was taken (texts lay out in it).
    Vec2 BoxSize(std::size_t item) const { return _boxSizes[item]; }

private:
    DrawList _list;
    std::vector<std::string> _texts;
    std::vector<Vec2> _boxSizes;
    int _width = 0;
    int _height = 0;
    bool _taken = false;
};

}  // namespace engine
