#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Affine2.h"
#include "engine/render/DrawList.h"

namespace engine {

class App;
class Camera;
class Node;

// Turns the node tree into a draw list once a frame: cameras by ascending
// depth, each drawing the scene then the persistent objects in tree order
// (parent before children, siblings in order, a node's image before its
// text). The list is rebuilt in place, so a steady frame allocates nothing.
class Renderer {
public:
    explicit Renderer(App& app);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Build();
    const DrawList& List() const { return _list; }

    // Sprite paths as small ids; the empty path is -1 (no sprite).
    int InternSprite(std::string_view path);
    // The path of an id; empty for -1 or an unknown id.
    const std::string& SpritePath(int id) const;

    // Called by cameras as they are enabled and disabled.
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    // Enabled cameras by ascending depth; equal depths keep the order they were enabled in.
    const std::vector<Camera*>& Cameras() const;
    // The camera with the highest depth that draws the node's layer, if any.
    Camera* CameraFor(const Node& node) const;

    // The screen box around the node's rectangle, through CameraFor; nothing without a camera.
    std::optional<Rect> ScreenRectOf(const Node& node) const;

    // Maps the node's unit rectangle to screen pixels, given its world transform.
    static Affine2 UnitToScreen(const Node& node, const Mat4& world, const Affine2& worldToScreen);

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    // A camera being drawn during Build, with the items it draws so far.
    struct Pass {
        const Camera* camera = nullptr;
        Affine2 worldToScreen;
        int index = 0;  // into DrawList::cameras
        std::vector<DrawItem> items;
    };

    // One walk serves every camera: each node's world transform and alpha are
    // worked out once, and its items go to each camera that draws its layer.
    void Walk(const Node& node, const Mat4& parentWorld, float parentAlpha);
    void Emit(const Node& node, const Mat4& world, float alpha, Pass& pass);
    static void EmitEdges(const Node& node, const EdgeShades& edges, DrawItem& item);

    App& _app;
    DrawList _list;
    mutable std::vector<Camera*> _cameras;  // re-sorted on read: depth is a public field
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> _spriteIds;
    std::vector<std::string> _spritePaths;
    std::string _noSprite;
    // The cameras being drawn during Build; kept for their items' capacity.
    std::vector<Pass> _passes;
    std::size_t _passCount = 0;
};

}  // namespace engine
