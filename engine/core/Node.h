#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class App;

// One object of the scene tree. Children are drawn in sibling order, after
// their parent. Transform and look are plain fields: tweens, animators and
// game code write them directly; the world transform is computed on demand.
class Node {
public:
    Node(App& app, std::string name);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    App& GetApp() const { return *_app; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Hierarchy.
    Node* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    Node* Child(std::size_t index) const { return _children[index].get(); }
    Node* AddChild(std::string name);
    Node* AddChild(std::unique_ptr<Node> child);
    void SetParent(Node* parent, bool keepWorldPosition = false);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Relative path of names separated by '/', as a designer writes it;
    // ".." steps up. Misses answer nullptr.
    Node* Find(std::string_view path) const;
    // Child-first search of the whole subtree by name.
    Node* FindInChildren(std::string_view name) const;
    // Names from the top of the tree down to this node, e.g. "Game/Canvas/Score".
    std::string Path() const;
    bool IsAncestorOf(const Node* other) const;

    // Activation.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    // Active in the hierarchy and neither it nor one above it marked for
    // destroy, in one walk up: what a live behaviour asks every frame.
    bool LiveInHierarchy() const;
    void SetActive(bool active);

    // Transform (local, 3 floats each; rotation in degrees) and look.
    Vec3 localPosition;
    Vec3 localEulerAngles;
    Vec3 localScale{1, 1, 1};
    Vec2 size;                   // width and height of the node's rectangle, local units
    Vec2 pivot{0.5f, 0.5f};      // where the position sits inside the rectangle
    float alpha = 1;             // multiplies down the tree
    int layer = 0;               // cameras draw the layers in their mask
    bool raycastTarget = false;  // pointer hits stop here (handled or not)

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 world);
    float WorldAlpha() const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AttachComponent(std::move(owned));
        return raw;
    }
    Behaviour* AttachComponent(std::unique_ptr<Behaviour> component);
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (auto* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->_parent)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& Components() const { return _components; }
    // Calls the named operation on every behaviour of this node that has it.
    bool CallOperation(std::string_view name);

    // Deferred: the node leaves the tree at the end of the frame.
    void Destroy();
    // This node or one above it is marked for the end-of-frame destroy.
    bool IsDestroyed() const;
    // This node itself is marked: enough for a walk that comes down from the top.
    bool MarkedForDestroy() const { return _destroyMarked; }
    // Expires when the node is freed: what tweens and handles hold on to.
    std::weak_ptr<void> LifeToken() const { return _life; }

private:
    friend class App;
    friend class Behaviour;
    friend class Renderer;

    void PropagateActivation(bool becameActive);
    // Counts behaviours that update each frame into this node and every one above it.
    void AddUpdaters(int count);
    std::unique_ptr<Node> DetachFromParent();

    App* _app;
    std::string _name;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Behaviour>> _components;
    bool _activeSelf = true;
    bool _destroyMarked = false;
    bool _worldRoot = false;  // the app's scene and persistent holders
    // Behaviours in this subtree, this node's own included, that may update
    // each frame (Behaviour::UpdatesEachFrame): the frame skips a subtree of none.
    std::uint32_t _updatersBelow = 0;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
    // Which components the renderer draws (bit i: component i is an image,
    // or a text), told once per number of components: they are only added.
    mutable std::uint32_t _drawnImages = 0;
    mutable std::uint32_t _drawnTexts = 0;
    mutable std::size_t _drawnCounted = 0;
    // The turn of the last LocalMatrix, worked out again only when the angles change.
    mutable Vec3 _turnedBy;
    mutable Mat4 _turn;
};

}  // namespace engine
