#include "engine/backend/sdl/FrameSnapshot.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

namespace {

bool SameTransform(const Affine2& p, const Affine2& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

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
           p.preserveAspect == q.preserveAspect && p.cameraIndex == q.cameraIndex &&
           SameText(p.text, q.text);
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
    return damage && !Changes(*damage);
}

Rect FrameSnapshot::Bounds(const DrawItem& item, int screenHeight) {
    const Affine2& t = item.transform;
    const Vec2 corners[] = {t.Apply({0, 0}), t.Apply({1, 0}), t.Apply({0, 1}), t.Apply({1, 1})};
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
    return {left - margin, screenHeight - high - margin, right - left + 2 * margin,
            high - low + 2 * margin};
}

namespace {

Rect Union(const Rect& a, const Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    const float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const float right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

}  // namespace

std::optional<Rect> FrameSnapshot::Damage(const DrawList& list, int width, int height) const {
    if (!_taken || width != _width || height != _height) return std::nullopt;
    if (list.items.size() != _list.items.size() || list.cameras.size() != _list.cameras.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < list.cameras.size(); ++i) {
        if (!SameCamera(list.cameras[i], _list.cameras[i])) return std::nullopt;
    }
    Rect damage;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        const DrawItem& kept = _list.items[i];
        if (SameItem(item, kept) &&
            (item.kind != DrawKind::Text || BoxSizeOf(item) == _boxSizes[i])) {
            continue;
        }
        damage = Union(damage, Bounds(kept, height));
        damage = Union(damage, Bounds(item, height));
    }
    return damage;
}

void FrameSnapshot::Take(const DrawList& list, int width, int height) {
    _list.cameras = list.cameras;
    _list.items = list.items;
    _boxSizes.resize(_list.items.size());
    for (std::size_t i = 0; i < _list.items.size(); ++i) {
        _boxSizes[i] = BoxSizeOf(_list.items[i]);
        _list.items[i].node = nullptr;
    }
    std::size_t texts = 0;
    for (const DrawItem& item : _list.items) texts += item.text != nullptr;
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
