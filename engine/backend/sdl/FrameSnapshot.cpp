/*
 * Keeps a copy of the last drawn frame and works out where a new draw list would look different.
 * Take stores the cameras, items, texts, box sizes and identity keys; Compare pairs new items with
 * the kept ones by key and gathers the bounds of what is new, gone or changed into a damage
 * region. Damage and Matches reduce that result to a rectangle and a yes or no. Compare has to run
 * before Take, which overwrites the frame compared against. The const calls share mutable scratch
 * buffers, so two threads must not use one snapshot at once.
 */
#include "engine/backend/sdl/FrameSnapshot.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

namespace {

// Exact equality, no tolerance: the smallest move is a change, and a transform holding NaN never
// equals itself.
bool SameTransform(const Affine2& p, const Affine2& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

// Compares contents, because a kept text lives in the snapshot's own strings and so equal texts
// can have different addresses. Null equals only null, not an empty string.
bool SameText(const std::string* p, const std::string* q) {
    if (!p || !q) return p == q;
    return *p == *q;
}

// Everything that changes pixels; the node an item came from does not.
bool SameItem(const DrawItem& p, const DrawItem& q) {
    return p.kind == q.kind && p.spriteId == q.spriteId && p.fontSize == q.fontSize &&
           p.alignment == q.alignment && SameTransform(p.transform, q.transform) &&
           p.color == q.color && p.alpha == q.alpha && p.fillAmount == q.fillAmount &&
           p.fillMethod == q.fillMethod && p.fillOrigin == q.fillOrigin &&
           p.fillClockwise == q.fillClockwise && p.grey == q.grey &&
           p.preserveAspect == q.preserveAspect && p.sliceTexels == q.sliceTexels &&
           p.sliceShares == q.sliceShares && p.edges == q.edges && p.edgeFrame == q.edgeFrame &&
           p.cameraIndex == q.cameraIndex && SameText(p.text, q.text);
}

// Edge shades of a picture scaled below its size lie partly outside it.
bool EdgesReachOut(const DrawItem& item) {
    // The frame is measured in the item's unit square: x = 0.1 with w = 1 ends at 1.1, so it
    // reaches out.
    const Rect& f = item.edgeFrame;
    return item.edges.Any() && (f.x < 0 || f.y < 0 || f.x + f.w > 1 || f.y + f.h > 1);
}

Vec2 BoxSizeOf(const DrawItem& item) {
    return item.node ? item.node->size : Vec2{};
}

bool SameCamera(const DrawCamera& p, const DrawCamera& q) {
    return p.pixelRect == q.pixelRect && p.clearColor == q.clearColor &&
           p.clearsScreen == q.clearsScreen;
}

}  // namespace

bool FrameSnapshot::Matches(const DrawList& list, int width, int height) const {
    const std::optional<Rect> damage = Damage(list, width, height);
    // No value means the whole frame is new, which is no match; an empty rectangle is a match.
    return damage && !Changes(*damage);
}

Rect FrameSnapshot::Bounds(const DrawItem& item, int screenHeight) {
    const Affine2& t = item.transform;
    // Edge shades of a picture scaled below its size reach out past it.
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    if (EdgesReachOut(item)) {
        const Rect& f = item.edgeFrame;
        x0 = std::min(x0, f.x), y0 = std::min(y0, f.y);
        x1 = std::max(x1, f.x + f.w), y1 = std::max(y1, f.y + f.h);
    }
    // All four corners are needed, as a rotated or mirrored item can have its extremes at any of
    // them.
    const Vec2 corners[] = {t.Apply({x0, y0}), t.Apply({x1, y0}), t.Apply({x0, y1}),
                            t.Apply({x1, y1})};
    float left = corners[0].x, right = left, low = corners[0].y, high = low;
    for (const Vec2& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        low = std::min(low, c.y);
        high = std::max(high, c.y);
    }
    // Antialiased edges reach a pixel out; glyphs may stand out of their box.
    float margin = 2;
    if (item.kind == DrawKind::Text) margin = std::max(8.0f, (right - left) * 0.5f);
    // The transform has y up and the result y down, so the top comes from the highest y. On a
    // screen 100 high, a sprite over x 10 to 30 and y 20 to 50 gives {8, 48, 24, 34}; a text there
    // has margin 10 and gives {0, 40, 40, 50}.
    return {left - margin, screenHeight - high - margin, right - left + 2 * margin,
            high - low + 2 * margin};
}

Rect FrameSnapshot::Cover(const DrawItem& item, int screenHeight) {
    const Affine2& t = item.transform;
    // Only an unrotated, unskewed, fully filled sprite takes the tight path; a partial fill, kept
    // aspect, slices or edges reaching out fall back to the generous bounds.
    const bool plain = item.kind == DrawKind::Sprite && t.b == 0 && t.c == 0 &&
                       item.fillAmount >= 1 && !item.preserveAspect && !item.sliceShares.Any() &&
                       !EdgesReachOut(item);
    if (!plain) return Bounds(item, screenHeight);
    // The corners as the painter hands them over (y down), then as SDL cuts them.
    const float h = static_cast<float>(screenHeight);
    const float x0 = t.Apply({0, 0}).x, x1 = t.Apply({1, 1}).x;
    const float y0 = h - t.Apply({0, 0}).y, y1 = h - t.Apply({1, 1}).y;
    const float left = std::min(x0, x1), top = std::min(y0, y1);
    const float width = std::max(x0, x1) - left, height = std::max(y0, y1) - top;
    // Corner and size are cut separately: left 10.6 and width 4.9 give x 10 and w 4, covering
    // pixels 10 to 13. A size below one pixel still counts as one.
    const int x = static_cast<int>(left), y = static_cast<int>(top);
    const int w = std::max(static_cast<int>(width), 1), hgt = std::max(static_cast<int>(height), 1);
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
            static_cast<float>(hgt)};
}

std::optional<Rect> FrameSnapshot::Damage(const DrawList& list, int width, int height) const {
    Compare(list, width, height, _scratch);
    // Only a missing kept frame, another screen size or different cameras lead here; added or
    // removed items just add their bounds.
    if (_scratch.whole) return std::nullopt;
    return _scratch.damage.Bounds();
}

// Numbers the items within each unbroken run of one node: items from N, N, M and no node get (N,
// 0), (N, 1), (M, 0) and (null, 3). An item of no node therefore changes its key when something is
// inserted before it.
void FrameSnapshot::KeysOf(const DrawList& list, std::vector<ItemKey>& keys) {
    keys.resize(list.items.size());
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const Node* node = list.items[i].node;
        std::uint32_t ordinal = static_cast<std::uint32_t>(i);  // items of no node: by place
        if (node) ordinal = i > 0 && list.items[i - 1].node == node ? keys[i - 1].ordinal + 1 : 0;
        keys[i] = {node, ordinal};
    }
}

namespace {

std::size_t HashOf(const void* node, std::uint32_t ordinal) {
    // The address serves only as a number. If a new node reuses an old one's address, the items
    // pair up, but their contents still decide whether anything changed.
    auto bits = reinterpret_cast<std::uintptr_t>(node) ^ (std::uintptr_t{ordinal} << 3);
    bits *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(bits >> 20);
}

}  // namespace

int FrameSnapshot::Lookup(const ItemKey& key) const {
    const std::size_t mask = _table.size() - 1;
    // Linear probing, which ends because Compare leaves at least half the slots empty. The mask
    // works only for a power-of-two table size.
    for (std::size_t slot = HashOf(key.node, key.ordinal) & mask;; slot = (slot + 1) & mask) {
        const int index = _table[slot];
        if (index < 0) return -1;
        if (_newKeys[static_cast<std::size_t>(index)] == key) return index;
    }
}

void FrameSnapshot::Compare(const DrawList& list, int width, int height, FrameDiff& diff) const {
    // Every output is reset first, so an early return leaves all items marked new and the damage
    // empty; callers must check whole before trusting the damage.
    diff.damage.Clear();
    const std::size_t count = list.items.size();
    diff.keptIndex.assign(count, -1);
    diff.changed.assign(count, 1);
    diff.nextIndex.assign(_list.items.size(), -1);
    diff.whole = !_taken || width != _width || height != _height ||
                 list.cameras.size() != _list.cameras.size();
    for (std::size_t i = 0; !diff.whole && i < list.cameras.size(); ++i) {
        if (!SameCamera(list.cameras[i], _list.cameras[i])) diff.whole = true;
    }
    if (diff.whole) return;

    KeysOf(list, _newKeys);
    // Same keys in the same order, the usual case when nothing was added or removed: items pair by
    // place, without the table.
    if (_newKeys == _keys) {
        for (std::size_t i = 0; i < count; ++i) {
            diff.keptIndex[i] = static_cast<int>(i);
            diff.nextIndex[i] = static_cast<int>(i);
        }
    } else {
        // At least twice as many slots as items: 20 items get 64.
        std::size_t size = 16;
        while (size < 2 * count) size *= 2;
        _table.assign(size, -1);
        for (std::size_t i = 0; i < count; ++i) {
            const ItemKey& key = _newKeys[i];
            for (std::size_t slot = HashOf(key.node, key.ordinal) & (size - 1);;
                 slot = (slot + 1) & (size - 1)) {
                if (_table[slot] < 0) {
                    _table[slot] = static_cast<int>(i);
                    break;
                }
                // The first item with a key wins; a later duplicate stays unpaired and counts as
                // new.
                if (_newKeys[static_cast<std::size_t>(_table[slot])] == key) break;
            }
        }
        // Kept items matched in order; one that jumps past new items while the
        // next kept one lands among them moved later, and counts as gone.
        int next = 0;
        const std::size_t keptCount = _list.items.size();
        for (std::size_t k = 0; k < keptCount; ++k) {
            const int j = Lookup(_keys[k]);
            // Catches both a missing item (-1) and one that now sits before an item already
            // paired, since pairs must keep drawing order.
            if (j < next) continue;
            // Kept A B C against new B C A: A is found at 2, but B at 0 lies before it, so A is
            // dropped and B and C still pair. Pairing A would have lost both.
            if (j > next && k + 1 < keptCount) {
                const int after = Lookup(_keys[k + 1]);
                if (after >= next && after < j) continue;
            }
            diff.keptIndex[static_cast<std::size_t>(j)] = static_cast<int>(k);
            diff.nextIndex[k] = j;
            next = j + 1;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const DrawItem& item = list.items[i];
        const int k = diff.keptIndex[i];
        if (k >= 0) {
            const DrawItem& kept = _list.items[static_cast<std::size_t>(k)];
            // A text is also compared by its node's size, because a resized box can lay it out
            // anew with the item itself unchanged.
            if (SameItem(item, kept) &&
                (item.kind != DrawKind::Text || BoxSizeOf(item) == _boxSizes[k])) {
                diff.changed[i] = 0;
                continue;
            }
            // A changed item damages its old place as well as its new one, or its old pixels would
            // stay behind.
            diff.damage.Add(Bounds(kept, height));
        }
        diff.damage.Add(Bounds(item, height));
    }
    // Gone items have no new counterpart in the loop above, so their old area is added here.
    for (std::size_t k = 0; k < _list.items.size(); ++k) {
        if (diff.nextIndex[k] < 0) diff.damage.Add(Bounds(_list.items[k], height));
    }
}

void FrameSnapshot::Take(const DrawList& list, int width, int height) {
    _list.cameras = list.cameras;
    _list.items = list.items;
    KeysOf(list, _keys);
    _boxSizes.resize(_list.items.size());
    for (std::size_t i = 0; i < _list.items.size(); ++i) {
        // The size must be read before the node pointer is cleared on the next line.
        _boxSizes[i] = BoxSizeOf(_list.items[i]);
        _list.items[i].node = nullptr;
    }
    std::size_t texts = 0;
    for (const DrawItem& item : _list.items) texts += item.text != nullptr;
    // Grown before any pointer into it is taken, as a later resize could move the strings. It
    // never shrinks, so the strings' capacity is reused.
    if (_texts.size() < texts) _texts.resize(texts);
    std::size_t next = 0;
    for (DrawItem& item : _list.items) {
        if (!item.text) continue;
        _texts[next] = *item.text;
        item.text = &_texts[next++];
    }
    _width = width;
    _height = height;
    _taken = true;
}

}  // namespace engine
