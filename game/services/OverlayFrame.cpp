#include "game/services/OverlayFrame.h"

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"

namespace Tessaroo::OverlayFrame {

engine::Node* AddLayered(engine::Node& parent, const char* name, engine::Vec3 position,
                         engine::Vec2 size, int layer) {
    engine::Node* node = parent.AddChild(name);
    node->layer = layer;
    node->localPosition = position;
    node->size = size;
    return node;
}

engine::Node* Build(engine::Node& root, int layer, float cameraDepth, float orthographicSize,
                    engine::Color panelColor) {
    root.layer = layer;
    engine::Node* cameraNode = AddLayered(root, "Camera", {0, 0, 10}, {}, layer);
    auto* camera = cameraNode->AddComponent<engine::Camera>();
    camera->orthographicSize = orthographicSize;
    camera->depth = cameraDepth;
    camera->cullingMask = 1u << layer;
    camera->clearsScreen = false;
    // Wide enough for any phone's aspect at this height.
    engine::Node* panel =
        AddLayered(root, "Panel", {}, {4 * orthographicSize, 2 * orthographicSize}, layer);
    panel->raycastTarget = true;
    panel->AddComponent<engine::Image>()->color = panelColor;
    return panel;
}

}  // namespace Tessaroo::OverlayFrame
