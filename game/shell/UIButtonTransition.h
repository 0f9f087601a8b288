#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

namespace Tessaroo {

// The pressed look of a button: it shrinks while held and grows back when let go.
class UIButtonTransition : public engine::Behaviour {
public:
    float scaleTo = 0.9f;
    float duration = 0.2f;  // seconds, each way

    bool WantsPointer() const override { return true; }
    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    // A button switched off while held would come back shrunk.
    void OnDisable() override;

private:
    void ScaleTo(float scale);

    engine::TweenPtr _tween;
};

}  // namespace Tessaroo
