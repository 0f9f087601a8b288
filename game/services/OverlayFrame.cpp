/*
 * Builds the node tree of a full-screen overlay and keeps it fitted to the window. Build prepares
 * the root with a camera and a panel, and the Add functions hang pictures, texts and buttons below
 * a given parent. All of them create their nodes through AddLayered, which assigns the layer. Fit
 * works on the finished tree and can be repeated, since it sets sizes and scales outright instead
 * of adjusting the previous ones.
 */
#include "game/services/OverlayFrame.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/round/ScreenFit.h"
#include "game/shell/ViewFit.h"

namespace Tessaroo::OverlayFrame {

namespace {

// Keeps the corner button clear of the rounded glass edge.
constexpr float CORNER_INSET = 20;

}  // namespace

engine::Node* AddLayered(engine::Node& parent, const char* name, engine::Vec3 position,
                         engine::Vec2 size, int layer) {
    engine::Node* node = parent.AddChild(name);
    // The overlay's camera picks nodes by layer, so callers must pass the layer given to Build or
    // the node is not drawn by it.
    node->layer = layer;
    node->localPosition = position;
    node->size = size;
    return node;
}

engine::Node* AddPicture(engine::Node& parent, const char* name, engine::Vec3 position,
                         engine::Vec2 size, int layer, const char* sprite) {
    engine::Node* node = AddLayered(parent, name, position, size, layer);
    node->AddComponent<engine::Image>()->sprite = sprite;
    return node;
}

engine::Text* AddText(engine::Node& parent, const char* name, engine::Vec3 position,
                      engine::Vec2 size, int layer, int fontSize, engine::Color color) {
    engine::Node* node = AddLayered(parent, name, position, size, layer);
    auto* text = node->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = color;
    return text;
}

// The camera's orthographic size is half the visible height, so 640 gives a starting panel 2560
// wide and 1280 high.
engine::Node* Build(engine::Node& root, int layer, float cameraDepth, float orthographicSize,
                    engine::Color panelColor) {
    root.layer = layer;
    engine::Node* cameraNode = AddLayered(root, "Camera", {0, 0, 10}, {}, layer);
    auto* camera = cameraNode->AddComponent<engine::Camera>();
    camera->orthographicSize = orthographicSize;
    camera->depth = cameraDepth;
    // One bit per layer: layer 21 sets only bit 21. The layer must be non-negative and smaller
    // than the number of bits in an unsigned int, or the shift is undefined.
    camera->cullingMask = 1u << layer;
    // Leaves the picture of the cameras drawn earlier in place, so a translucent panel shows it
    // through.
    camera->clearsScreen = false;
    // Wide enough for any phone's aspect until the first frame sizes it.
    engine::Node* panel =
        AddLayered(root, "Panel", {}, {4 * orthographicSize, 2 * orthographicSize}, layer);
    panel->raycastTarget = true;
    panel->AddComponent<engine::Image>()->color = panelColor;
    return panel;
}

engine::Node* AddCloseButton(engine::Node& parent, engine::Vec3 position, int layer,
                             const char* operation, engine::Node& target) {
    engine::Node* close =
        AddPicture(parent, "Close", position, {CLOSE_SIZE, CLOSE_SIZE}, layer, "Sprites/hold_box");
    close->raycastTarget = true;
    AddText(*close, "Label", {}, {CLOSE_SIZE, CLOSE_SIZE}, layer, 56, TEXT_COLOR)->text = "\u00d7";
    auto* button = close->AddComponent<engine::Button>();
    // The operation is only a name here; a handler has to be bound under the same name, as
    // PurchaseOverlay does in its constructor.
    button->operation = operation;
    button->SetTarget(&target);
    return close;
}

void Fit(engine::App& app, engine::Node& panel, engine::Node& content, engine::Vec2 contentHalf,
         engine::Node* cornerButton) {
    const auto visible = ViewFit::VisibleSize(app, panel);
    // Without a visible size nothing is touched, so the panel keeps its starting size or the last
    // fitted one.
    if (!visible) return;
    panel.size = *visible;
    // Passed to FitScale as the upper limit for the content's scale.
    const float most = ScreenFit::WideScreenFactor(app.ScreenWidth(), app.ScreenHeight());
    const float scale = ViewFit::FitScale(contentHalf, *visible, most);
    content.localScale = {scale, scale, 1};
    if (cornerButton) {
        // The inset runs to the button's centre: 20 + 96 * 0.5 = 68. In a visible area of 1280 by
        // 720 the button's centre lands at (572, 292).
        const float inset = CORNER_INSET + CLOSE_SIZE * 0.5f;
        cornerButton->localPosition = {visible->x * 0.5f - inset, visible->y * 0.5f - inset, 0};
    }
}

}  // namespace Tessaroo::OverlayFrame
