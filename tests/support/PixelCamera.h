#pragma once

#include <string>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"

namespace testing_support {

// A camera over the whole screen in which one world unit is one pixel and
// world coordinates equal screen coordinates.
inline engine::Camera* AddPixelCamera(engine::App& app, const std::string& name, float depth = 0,
                                      engine::Node* parent = nullptr) {
    engine::Node* node = (parent ? parent : &app.SceneRoot())->AddChild(name);
    node->localPosition = {app.ScreenWidth() / 2.0f, app.ScreenHeight() / 2.0f, 10};
    auto* camera = node->AddComponent<engine::Camera>();
    camera->orthographicSize = app.ScreenHeight() / 2.0f;
    camera->depth = depth;
    return camera;
}

// A node whose rectangle is centred on `centre`.
inline engine::Node* AddRect(engine::Node& parent, const std::string& name, engine::Vec2 centre,
                             engine::Vec2 size) {
    engine::Node* node = parent.AddChild(name);
    node->localPosition = {centre.x, centre.y, 0};
    node->size = size;
    return node;
}

}  // namespace testing_support
