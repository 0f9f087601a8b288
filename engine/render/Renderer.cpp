/*
 * Build flattens the node tree in stages: it opens a pass for each live camera with a visible
 * rectangle, walks both roots once while Emit appends items to the matching passes, then joins the
 * passes in camera order. Passes keep their storage between frames, and _passCount tells how many
 * of them belong to the current one. Cameras add and remove themselves, and their order is settled
 * again whenever Cameras is called. Items borrow pointers to nodes and text strings, so the list
 * holds good only while those live.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <bit>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/LocalMatrix.h"
#include "engine/render/Text.h"

namespace engine {

namespace {

constexpr std::size_t RESERVED_ITEMS = 4096;
constexpr std::size_t RESERVED_CAMERAS = 16;

}  // namespace

Renderer::Renderer(App& app) : _app(app) {
    _list.items.reserve(RESERVED_ITEMS);
    _list.cameras.reserve(RESERVED_CAMERAS);
    _cameras.reserve(RESERVED_CAMERAS);
}

int Renderer::InternSprite(std::string_view path) {
    if (path.empty()) return -1;
    if (auto it = _spriteIds.find(path); it != _spriteIds.end()) return it->second;
    // The id is the path's index in _spritePaths; paths are never removed, so an id stays valid
    // for the renderer's life.
    const int id = static_cast<int>(_spritePaths.size());
    _spritePaths.emplace_back(path);
    _spriteIds.emplace(_spritePaths.back(), id);
    return id;
}

const std::string& Renderer::SpritePath(int id) const {
    if (id < 0 || id >= static_cast<int>(_spritePaths.size())) return _noSprite;
    return _spritePaths[static_cast<std::size_t>(id)];
}

void Renderer::AddCamera(Camera* camera) {
    // Adding a camera twice keeps its first place, so it is not drawn twice.
    if (std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end()) {
        _cameras.push_back(camera);
    }
}

void Renderer::RemoveCamera(Camera* camera) {
    std::erase(_cameras, camera);
}

const std::vector<Camera*>& Renderer::Cameras() const {
    // Insertion sort: stable, allocation-free, and the list is short and nearly sorted.
    for (std::size_t i = 1; i < _cameras.size(); ++i) {
        Camera* moving = _cameras[i];
        std::size_t j = i;
        // The strict comparison stops at an equal depth, which keeps the order of enabling. Depths
        // 0, 2, 1 shift the 2 one place right and drop the 1 into the gap.
        for (; j > 0 && _cameras[j - 1]->depth > moving->depth; --j) _cameras[j] = _cameras[j - 1];
        _cameras[j] = moving;
    }
    return _cameras;
}

Camera* Renderer::CameraFor(const Node& node) const {
    const auto& cameras = Cameras();
    // Searched from the end, so among equal depths the camera enabled last, which is drawn on top,
    // wins.
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        if ((*it)->IsLive() && (*it)->DrawsLayer(node.layer)) return *it;
    }
    return nullptr;
}

std::optional<Rect> Renderer::ScreenRectOf(const Node& node) const {
    const Camera* camera = CameraFor(node);
    if (!camera) return std::nullopt;
    const Affine2 t = UnitToScreen(node, node.LocalToWorld(), camera->WorldToScreen());
    // All four corners are needed because a turned or mirrored node can have its extremes at any
    // of them.
    const Vec2 corners[] = {t.Apply({0, 0}), t.Apply({1, 0}), t.Apply({0, 1}), t.Apply({1, 1})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Affine2 Renderer::UnitToScreen(const Node& node, const Mat4& world, const Affine2& worldToScreen) {
    // Stretches the unit square to the node's size and moves the pivot to the local origin: size
    // 100 by 40 with pivot 0.5, 0.5 sends (0, 0) to (-50, -20).
    const Affine2 unitToLocal{
        node.size.x, 0, 0, node.size.y, -node.pivot.x * node.size.x, -node.pivot.y * node.size.y};
    return worldToScreen * Affine2::FromMat4(world) * unitToLocal;
}

void Renderer::Build() {
    _list.items.clear();
    _list.cameras.clear();
    _passCount = 0;
    for (Camera* camera : Cameras()) {
        const Rect pixels = camera->PixelRect();
        if (!camera->IsLive() || pixels.w <= 0 || pixels.h <= 0) continue;
        // Grows _passes before the reference below is taken, since growing could move the
        // elements.
        if (_passes.size() <= _passCount) _passes.emplace_back();
        Pass& pass = _passes[_passCount++];
        pass.camera = camera;
        pass.worldToScreen = camera->WorldToScreen();
        // Read before the camera is pushed, so it is the index that camera is about to get.
        pass.index = static_cast<int>(_list.cameras.size());
        pass.items.clear();
        _list.cameras.push_back({camera, pixels, camera->clearColor, camera->clearsScreen});
    }
    if (_passCount == 0) return;
    Walk(_app.SceneRoot(), Mat4::Identity(), 1);
    Walk(_app.PersistentRoot(), Mat4::Identity(), 1);
    // Cameras by depth, each drawing its items in tree order.
    for (std::size_t p = 0; p < _passCount; ++p) {
        _list.items.insert(_list.items.end(), _passes[p].items.begin(), _passes[p].items.end());
    }
}

void Renderer::Walk(const Node& node, const Mat4& parentWorld, float parentAlpha) {
    // The walk comes down from the top, so only the node's own mark is new here.
    if (!node.ActiveSelf() || node.MarkedForDestroy()) return;
    const float alpha = parentAlpha * node.alpha;
    // Alpha multiplies down the tree, so nothing below a transparent node shows.
    if (!(alpha > 0)) return;
    const Mat4 world = ChildWorld(parentWorld, node);
    if (!node.Components().empty()) {
        for (std::size_t p = 0; p < _passCount; ++p) {
            if (_passes[p].camera->DrawsLayer(node.layer)) Emit(node, world, alpha, _passes[p]);
        }
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        // Switched-off children (a cell's idle ice and shades) cost no call.
        const Node& child = *node.Child(i);
        // Walk makes the same test itself, which the two roots rely on.
        if (child.ActiveSelf()) Walk(child, world, alpha);
    }
}

void Renderer::EmitEdges(const Node& node, const EdgeShades& edges, DrawItem& item) {
    const float sx = node.localScale.x, sy = node.localScale.y;
    // A picture scaled flat shows no edge either.
    if (sx == 0 || sy == 0) return;
    item.edges = edges;
    // The unscaled rectangle in the scaled one's shares, about the pivot.
    item.edgeFrame = {node.pivot.x - node.pivot.x / sx, node.pivot.y - node.pivot.y / sy, 1 / sx,
                      1 / sy};
}

void Renderer::Emit(const Node& node, const Mat4& world, float alpha, Pass& pass) {
    const auto& components = node.Components();
    if (node._drawnCounted != components.size()) {
        // Components are only ever added: what they are is worked out once per addition.
        node._drawnImages = node._drawnTexts = 0;
        // Bit i stands for component i, so the masks cover the first 32 components.
        for (std::size_t i = 0; i < components.size() && i < 32; ++i) {
            if (dynamic_cast<const Image*>(components[i].get())) node._drawnImages |= 1u << i;
            if (dynamic_cast<const Text*>(components[i].get())) node._drawnTexts |= 1u << i;
        }
        node._drawnCounted = components.size();
    }
    // Leaves early for nodes that carry only logic, before any matrix work.
    if ((node._drawnImages | node._drawnTexts) == 0) return;
    bool transformed = false;
    Affine2 transform;
    auto unitToScreen = [&] {
        // Worked out on first use and shared by the node's items in this pass, so a node whose
        // images and texts are all skipped costs no product.
        if (!transformed) transform = UnitToScreen(node, world, pass.worldToScreen);
        transformed = true;
        return transform;
    };
    // Images first, then texts: a label draws over its node's picture.
    for (std::uint32_t bits = node._drawnImages; bits; bits &= bits - 1) {
        // The lowest set bit gives the index and bits &= bits - 1 clears it, so mask 101 visits
        // components 0 and 2. The static_cast rests on the dynamic_cast that set the bit.
        const auto* image = static_cast<const Image*>(components[std::countr_zero(bits)].get());
        if (!image->Enabled() || !(alpha * image->color.a > 0)) continue;
        DrawItem item;
        item.kind = DrawKind::Sprite;
        item.spriteId = image->SpriteId(*this);
        item.transform = unitToScreen();
        item.color = image->color;
        item.alpha = alpha * image->color.a;
        item.fillAmount = std::clamp(image->fillAmount, 0.0f, 1.0f);
        item.fillMethod = image->fillMethod;
        // Clamped before narrowing, as a plain cast would turn 256 into 0 and -1 into 255.
        item.fillOrigin = static_cast<std::uint8_t>(std::clamp(image->fillOrigin, 0, 3));
        item.fillClockwise = image->fillClockwise;
        item.grey = image->grey;
        item.preserveAspect = image->preserveAspect;
        if (image->slice.size() == 4) {
            item.sliceTexels = {image->slice[0], image->slice[1], image->slice[2], image->slice[3]};
            // Measured against the size before scaling, so the border grows with the node's scale.
            item.sliceShares = image->SliceShares(node.size);
        }
        if (image->edges.Any()) EmitEdges(node, image->edges, item);
        item.cameraIndex = pass.index;
        item.node = &node;
        pass.items.push_back(item);
    }
    for (std::uint32_t bits = node._drawnTexts; bits; bits &= bits - 1) {
        const auto* text = static_cast<const Text*>(components[std::countr_zero(bits)].get());
        // Empty strings yield no item, so text items always point to at least one character.
        if (!text->Enabled() || text->text.empty() || !(alpha * text->color.a > 0)) continue;
        DrawItem item;
        item.kind = DrawKind::Text;
        item.text = &text->text;
        item.fontSize = text->fontSize;
        item.alignment = text->alignment;
        item.transform = unitToScreen();
        item.color = text->color;
        item.alpha = alpha * text->color.a;
        item.cameraIndex = pass.index;
        item.node = &node;
        pass.items.push_back(item);
    }
}

}  // namespace engine
