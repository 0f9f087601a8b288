#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/sdl/DamageRegion.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

// How a frame differs from the kept one, item by item. Items are told apart
// by the node they come from (and their place among that node's items), so
// one shown or hidden, added or removed costs only where it is.
struct FrameDiff {
    // Nothing kept to compare with, another screen size or other cameras:
    // the frame is new everywhere.
    bool whole = true;
    // For each item of the new frame: the kept item it continues, or -1.
    std::vector<int> keptIndex;
    // For each item of the new frame: new, or drawn otherwise than the kept one.
    std::vector<std::uint8_t> changed;
    // For each kept item: the new item that continues it, or -1 when it is gone.
    std::vector<int> nextIndex;
    // Where drawing the new frame would differ from the kept one: every new,
    // gone or changed item's bounds, old and new.
    DamageRegion damage;

    bool Changes() const { return whole || !damage.Empty(); }
};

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
    // Matches the items of `list` to the kept ones, in order: an item that
    // moved among its siblings counts as gone and new.
    void Compare(const DrawList& list, int width, int height, FrameDiff& diff) const;
    // A damage rectangle that covers any pixel at all.
    static bool Changes(const Rect& damage) { return damage.w > 0 && damage.h > 0; }
    // Where an item can put pixels (from the top-left), a little generous.
    static Rect Bounds(const DrawItem& item, int screenHeight);
    // The pixels an item can write, as tight as can be told: for an upright
    // whole picture or plain colour, the whole pixels SDL's software renderer
    // fills for it (it cuts the rectangle's corner and size to whole pixels),
    // so cells side by side do not overlap; otherwise Bounds.
    static Rect Cover(const DrawItem& item, int screenHeight);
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
    struct ItemKey {
        const void* node = nullptr;  // never followed: the node may be gone
        std::uint32_t ordinal = 0;
        friend bool operator==(const ItemKey&, const ItemKey&) = default;
    };
    static void KeysOf(const DrawList& list, std::vector<ItemKey>& keys);
    // The new item with this key, through the table Compare fills; -1 when none.
    int Lookup(const ItemKey& key) const;

    DrawList _list;
    std::vector<ItemKey> _keys;
    // Compare's scratch, kept for its capacity.
    mutable std::vector<ItemKey> _newKeys;
    mutable std::vector<int> _table;
    mutable FrameDiff _scratch;
    std::vector<std::string> _texts;
    std::vector<Vec2> _boxSizes;
    int _width = 0;
    int _height = 0;
    bool _taken = false;
};

}  // namespace engine
