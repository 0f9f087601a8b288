/*
 * Switches between two face nodes as pointer events arrive. The handlers all go through Show,
 * which activates one face and deactivates the other, skipping a face that is unset or destroyed.
 * The faces are raw pointers paired with life tokens, so they are set together in SetStates and
 * read through NormalState and PressState.
 */
#include "game/shell/ButtonStateChange.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/InputRouter.h"
#include "engine/input/PointerEvent.h"
#include "engine/resources/FieldSet.h"

namespace Tessaroo {

namespace {
// The token is tested before IsDestroyed, because calling a method on a node already freed would
// be undefined behaviour.
engine::Node* Alive(engine::Node* node, const std::weak_ptr<void>& life) {
    return node && !life.expired() && !node->IsDestroyed() ? node : nullptr;
}
}  // namespace

engine::Node* ButtonStateChange::NormalState() const {
    return Alive(_normalState, _normalLife);
}

engine::Node* ButtonStateChange::PressState() const {
    return Alive(_pressState, _pressLife);
}

void ButtonStateChange::SetStates(engine::Node* normalState, engine::Node* pressState) {
    _normalState = normalState;
    _normalLife = normalState ? normalState->LifeToken() : std::weak_ptr<void>{};
    _pressState = pressState;
    _pressLife = pressState ? pressState->LifeToken() : std::weak_ptr<void>{};
}

void ButtonStateChange::DescribeFields(engine::FieldSet& fields) {
    engine::Node* normal = _normalState;
    engine::Node* press = _pressState;
    const bool wiredNormal = fields.Wire("normalState", normal);
    const bool wiredPress = fields.Wire("pressState", press);
    if (wiredNormal || wiredPress) SetStates(normal, press);
}

void ButtonStateChange::OnEnable() {
    Show(false);
}

void ButtonStateChange::Start() {
    Show(false);
}

void ButtonStateChange::OnPointerDown(const engine::PointerEvent&) {
    Show(true);
}

void ButtonStateChange::OnDrag(const engine::PointerEvent& event) {
    // Sliding back onto the button does not bring the pressed face back; that takes a new pointer
    // down.
    if (Outside(event)) Show(false);
}

void ButtonStateChange::OnPointerUp(const engine::PointerEvent&) {
    Show(false);
}

void ButtonStateChange::Show(bool pressed) {
    if (engine::Node* normal = NormalState()) normal->SetActive(!pressed);
    if (engine::Node* press = PressState()) press->SetActive(pressed);
}

bool ButtonStateChange::Outside(const engine::PointerEvent& event) const {
    // A hit on a child, such as a face or a label, still counts as inside.
    const engine::Node* hit = GetApp().Input().HitTest(event.position);
    return hit != GetNode() && !GetNode()->IsAncestorOf(hit);
}

}  // namespace Tessaroo
