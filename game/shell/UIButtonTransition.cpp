/*
 * Tweens the node's scale to scaleTo on press and back to 1 on release. One tween is held at a
 * time, and the resting scale is taken to be 1 on all axes.
 */
#include "game/shell/UIButtonTransition.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/resources/FieldSet.h"
#include "engine/tween/TweenManager.h"

namespace Tessaroo {

void UIButtonTransition::DescribeFields(engine::FieldSet& fields) {
    fields.Field("scaleTo", scaleTo);
    fields.Field("duration", duration);
}

void UIButtonTransition::OnPointerDown(const engine::PointerEvent&) {
    ScaleTo(scaleTo);
}

void UIButtonTransition::OnPointerUp(const engine::PointerEvent&) {
    ScaleTo(1);
}

void UIButtonTransition::OnDisable() {
    // The tween is stopped before the scale is reset, or it could go on writing its own values
    // over the reset.
    if (_tween) _tween->Kill();
    _tween.reset();
    GetNode()->localScale = {1, 1, 1};
}

void UIButtonTransition::ScaleTo(float scale) {
    // A quick release must not leave the press tween fighting the release.
    if (_tween) _tween->Kill();
    _tween = GetApp().Tweens().Scale(GetNode(), scale, duration);
}

}  // namespace Tessaroo
