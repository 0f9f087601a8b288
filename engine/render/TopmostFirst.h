#pragma once

#include "engine/core/App.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/LocalMatrix.h"

namespace engine {

namespace detail {

template <class Visit>
Node* TopmostIn(Node& node, const Mat4& parentWorld, const Camera& camera, Visit& visit) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return nullptr;
    const Mat4 world = ChildWorld(parentWorld, node);
    // Children draw over their parent, later siblings over earlier ones.
    for (std::size_t i = node.ChildCount(); i-- > 0;) {
        if (Node* found = TopmostIn(*node.Child(i), world, camera, visit)) return found;
    }
    if (camera.DrawsLayer(node.layer) && visit(node, world)) return &node;
    return nullptr;
}

}  // namespace detail

// Walks what a camera draws in reverse drawing order, topmost first, until
// visit(Node&, const Mat4& world) answers true, and answers that node.
// Transparency does not matter here: an invisible node still covers.
template <class Visit>
Node* FindTopmost(App& app, const Camera& camera, Visit&& visit) {
    if (Node* n = detail::TopmostIn(app.PersistentRoot(), Mat4::Identity(), camera, visit))
        return n;
    return detail::TopmostIn(app.SceneRoot(), Mat4::Identity(), camera, visit);
}

}  // namespace engine
