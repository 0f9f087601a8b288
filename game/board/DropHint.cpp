#include "game/board/DropHint.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/resources/FieldSet.h"
#include "engine/tween/TweenManager.h"

namespace Tessaroo {

void DropHint::DescribeFields(engine::FieldSet& fields) {
    // Data keys starting with '_' are comments, so the key drops it.
    fields.Wire("imgComponent", _imgComponent);
}

engine::Image* DropHint::Img() {
    if (!_imgComponent) _imgComponent = GetNode()->GetComponent<engine::Image>();
    return _imgComponent;
}

bool DropHint::IsShowing() const {
    return GetNode()->ActiveSelf();
}

void DropHint::ShowSelf() {
    GetNode()->SetActive(true);
    KillPulse();
    engine::Image* image = Img();
    if (!image) return;
    engine::Node* target = image->GetNode();
    target->alpha = 1.0f;
    engine::TweenManager& tweens = GetApp().Tweens();
    _aniSeq = tweens.Sequence(GetNode());
    _aniSeq->Append(tweens.Fade(target, LOW_ALPHA, FADE_TIME));
    _aniSeq->Append(tweens.Fade(target, 1.0f, FADE_TIME));
    // Kept after a pass so the endless loop restarts it instead of freeing it.
    _aniSeq->SetLoops(-1, engine::LoopType::Restart).SetAutoKill(false);
}

void DropHint::HideSelf() {
    GetNode()->SetActive(false);
    KillPulse();
}

void DropHint::OnDestroy() {
    KillPulse();
}

void DropHint::KillPulse() {
    if (_aniSeq) _aniSeq->Kill();
    _aniSeq.reset();
}

}  // namespace Tessaroo
