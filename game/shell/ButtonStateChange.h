#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace Tessaroo {

// Swaps a button's face while it is held: the pressed face on press, the
// normal face on release or when the pointer slides off the button.
class ButtonStateChange : public engine::Behaviour {
public:
    // Faces that were destroyed answer nullptr.
    engine::Node* NormalState() const;
    engine::Node* PressState() const;
    void SetStates(engine::Node* normalState, engine::Node* pressState);

    bool WantsPointer() const override { return true; }
    void DescribeFields(engine::FieldSet& fields) override;

protected:
    // Also on creation; and shown normal again after being switched off while held.
    void OnEnable() override;
    void Start() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

private:
    void Show(bool pressed);
    // The pointer has left the button's rectangle (or whatever covers it now).
    bool Outside(const engine::PointerEvent& event) const;

    engine::Node* _normalState = nullptr;
    engine::Node* _pressState = nullptr;
    std::weak_ptr<void> _normalLife, _pressLife;
};

}  // namespace Tessaroo
