/*
 * Turns a pointer click into a call of a named operation on the target node, followed by the
 * listeners added in code. Click runs both steps and checks between them that the button's own
 * node still exists, since either may destroy it. The interactable flag is public and can change
 * without SetInteractable, so Update compares it with what the image last showed.
 */
#include "engine/input/Button.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TopmostFirst.h"
#include "engine/resources/FieldSet.h"

namespace engine {

Node* Button::Target() const {
    if (!_target) return GetNode();
    // A wired target that has died gives null rather than falling back to the button's own node,
    // so the operation is not run on the wrong node.
    return _targetLife.expired() ? nullptr : _target;
}

void Button::SetTarget(Node* target) {
    _target = target;
    _targetLife = target ? target->LifeToken() : std::weak_ptr<void>{};
}

void Button::SetInteractable(bool value) {
    interactable = value;
    ShowInteractable();
}

void Button::AddListener(std::function<void()> listener) {
    if (listener) _listeners.push_back(std::move(listener));
}

void Button::RemoveAllListeners() {
    _listeners.clear();
}

void Button::Click() {
    if (!IsLive() || !interactable) return;
    // An operation may end this button (a scene change); stop touching it then.
    const std::weak_ptr<void> self = GetNode()->LifeToken();
    Node* target = Target();
    if (target && !operation.empty() && !target->IsDestroyed()) target->CallOperation(operation);
    // The size is read again on each pass: a listener that clears the list ends the loop, and one
    // added during the click runs in the same click.
    for (std::size_t i = 0; !self.expired() && i < _listeners.size(); ++i) {
        auto listener = _listeners[i];  // a listener may add listeners
        listener();
    }
}

Vec2 Button::ScreenCenter() const {
    const Camera* camera = GetApp().GetRenderer().CameraFor(*GetNode());
    if (!camera) return {-1, -1};
    const Affine2 toScreen =
        Renderer::UnitToScreen(*GetNode(), GetNode()->LocalToWorld(), camera->WorldToScreen());
    // Nodes are drawn from a unit square, so (0.5, 0.5) is the middle whatever the size, pivot or
    // rotation.
    return toScreen.Apply({0.5f, 0.5f});
}

Button* Button::FindActiveByOperation(App& app, std::string_view op) {
    const auto& cameras = app.GetRenderer().Cameras();
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        if (!(*it)->IsLive()) continue;
        Button* found = nullptr;
        FindTopmost(app, **it, [&](Node& node, const Mat4&) {
            for (const auto& component : node.Components()) {
                auto* button = dynamic_cast<Button*>(component.get());
                if (button && button->IsLive() && button->interactable && button->operation == op) {
                    found = button;
                    return true;
                }
            }
            return false;
        });
        if (found) return found;
    }
    return nullptr;
}

void Button::DescribeFields(FieldSet& fields) {
    fields.Field("operation", operation);
    fields.Field("interactable", interactable);
    // Wired through a local so that SetTarget also takes the life token; writing _target alone
    // would leave that token expired and Target() null.
    Node* target = _target;
    if (fields.Wire("target", target)) SetTarget(target);
}

void Button::Awake() {
    // A button is there to be pressed.
    GetNode()->raycastTarget = true;
}

void Button::OnEnable() {
    ShowInteractable();
}

void Button::Update(float) {
    ShowInteractable();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void Button::ShowInteractable() {
    if (interactable == _shownInteractable) return;
    Image* image = GetNode()->GetComponent<Image>();
    if (!image) return;  // retried every frame until an image is there
    _shownInteractable = interactable;
    image->grey = !interactable;
}

}  // namespace engine
