/*
 * Awake reads the saved tap count and binds the tap handler before any tap can arrive; each tap
 * then saves the new count, rewrites the label and starts a fresh hop.
 */
#include "app/demo/DemoBox.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenManager.h"

namespace Tessaroo {

void DemoBox::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("label", _label);
    fields.Wire("spinner", _spinner);
}

void DemoBox::Awake() {
    Bind("OnTapBox", [this] { OnTapBox(); });
    _taps = GetApp().Store().GetInt(TAPS_KEY, 0);
    if (_label) _label->text = "Taps: " + std::to_string(_taps);
}

void DemoBox::Start() {
    if (!_spinner) return;
    // One full turn takes 2 seconds and repeats without end; linear easing keeps the speed even,
    // so the restart after -360 degrees shows no jump.
    GetApp()
        .Tweens()
        .RotateZ(_spinner, -360, 2.0f)
        ->SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

void DemoBox::OnTapBox() {
    ++_taps;
    GetApp().Store().SetInt(TAPS_KEY, _taps);
    if (_label) _label->text = "Taps: " + std::to_string(_taps);
    // A tap during a hop starts the hop again from the ground.
    if (_hop) _hop->Kill(true);
    _hop = GetApp().Tweens().MoveY(GetNode(), HOP_HEIGHT, HOP_SECONDS);
    // Two yoyo loops make one hop, 0.25 s up and 0.25 s back.
    _hop->SetEase(engine::Ease::OutQuad).SetLoops(2, engine::LoopType::Yoyo);
}

}  // namespace Tessaroo
