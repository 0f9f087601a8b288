#include "engine/render/Renderer.h"

#include <algorithm>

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
        for (; j > 0 && _cameras[j - 1]->depth > moving->depth; --j) _cameras[j] = _cameras[j - 1];
        _cameras[j] = moving;
    }
    return _cameras;
}

Camera* Renderer::CameraFor(const Node& node) const {
    const auto& cameras = Cameras();
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        if ((*it)->IsLive() && (*it)->DrawsLayer(node.layer)) return *it;
    }
    return nullptr;
}

std::optional<Rect> Renderer::ScreenRectOf(const Node& node) const {
    const Camera* camera = CameraFor(node);
    if (!camera) return std::nullopt;
    const Affine2 t = UnitToScreen(node, node.LocalToWorld(), camera->WorldToScreen());
    const Vec2 corners[] = {t.Apply({0, 0}), t.Apply({1, 0}), t.Apply({0, 1}), t.Apply({1, 1})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Affine2 Renderer::UnitToScreen(const Node& node, const Mat4& world, const Affine2& worldToScreen) {
    const Affine2 unitToLocal{
        node.size.x, 0, 0, node.size.y, -node.pivot.x * node.size.x, -node.pivot.y * node.size.y};
    return worldToScreen * Affine2::FromMat4(world) * unitToLocal;
}

void Renderer::Build() {
    _list.items.clear();
    _list.cameras.clear();
    for (Camera* camera : Cameras()) {
        const Rect pixels = camera->PixelRect();
        if (!camera->IsLive() || pixels.w <= 0 || pixels.h <= 0) continue;
        _camera = camera;
        _cameraIndex = static_cast<int>(_list.cameras.size());
        _worldToScreen = camera->WorldToScreen();
        _list.cameras.push_back({camera, pixels, camera->clearColor, camera->clearsScreen});
        Walk(_app.SceneRoot(), Mat4::Identity(), 1);
        Walk(_app.PersistentRoot(), Mat4::Identity(), 1);
    }
    _camera = nullptr;
}

void Renderer::Walk(const Node& node, const Mat4& parentWorld, float parentAlpha) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    const float alpha = parentAlpha * node.alpha;
    // Alpha multiplies down the tree, so nothing below a transparent node shows.
    if (!(alpha > 0)) return;
    const Mat4 world = parentWorld * FastLocalMatrix(node);
    if (_camera->DrawsLayer(node.layer)) Emit(node, world, alpha);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) Walk(*node.Child(i), world, alpha);
}

void Renderer::Emit(const Node& node, const Mat4& world, float alpha) {
    const auto& components = node.Components();
    if (components.empty()) return;
    const Affine2 transform = UnitToScreen(node, world, _worldToScreen);
    for (const auto& component : components) {
        const auto* image = dynamic_cast<const Image*>(component.get());
        if (!image || !image->Enabled()) continue;
        DrawItem item;
        item.kind = DrawKind::Sprite;
        item.spriteId = image->SpriteId(*this);
        item.transform = transform;
        item.color = image->color;
        item.alpha = alpha * image->color.a;
        item.fillAmount = std::clamp(image->fillAmount, 0.0f, 1.0f);
        item.fillMethod = image->fillMethod;
        item.fillOrigin = static_cast<std::uint8_t>(std::clamp(image->fillOrigin, 0, 3));
        item.fillClockwise = image->fillClockwise;
        item.grey = image->grey;
        item.preserveAspect = image->preserveAspect;
        if (image->slice.size() == 4) {
            item.sliceTexels = {image->slice[0], image->slice[1], image->slice[2], image->slice[3]};
            item.sliceShares = image->SliceShares(node.size);
        }
        item.cameraIndex = _cameraIndex;
        item.node = &node;
        if (item.alpha > 0) _list.items.push_back(item);
    }
    for (const auto& component : components) {
        const auto* text = dynamic_cast<const Text*>(component.get());
        if (!text || !text->Enabled() || text->text.empty()) continue;
        DrawItem item;
        item.kind = DrawKind::Text;
        item.text = &text->text;
        item.fontSize = text->fontSize;
        item.alignment = text->alignment;
        item.transform = transform;
        item.color = text->color;
        item.alpha = alpha * text->color.a;
        item.cameraIndex = _cameraIndex;
        item.node = &node;
        if (item.alpha > 0) _list.items.push_back(item);
    }
}

}  // namespace engine
