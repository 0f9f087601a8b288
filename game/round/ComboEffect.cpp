/*
 * Shows a streak badge with one clip and hides it with another, with a timer sequence between
 * them. PlayEffect sets the number, background and sound, then restarts the timer; when that runs
 * out STATE_OUT plays, and its end event reaches AfterSteakOut, which deactivates the node.
 */
#include "game/round/ComboEffect.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "engine/tween/TweenManager.h"
#include "game/round/ImageSwitcher.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

ComboEffect::ComboEffect() {
    Bind("AfterSteakOut", [this] { AfterSteakOut(); });
}

void ComboEffect::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("imgBG", imgBG);
    fields.Wire("txtSteak", txtSteak);
    fields.Wire("csBg", csBg);
}

engine::Animator* ComboEffect::Ani() {
    // Looked up on first use and kept; while none is found, each call looks again.
    if (!_ani) _ani = GetNode()->GetComponent<engine::Animator>();
    return _ani;
}

void ComboEffect::PlayEffect(int steak) {
    if (steak < 2) return;
    GetNode()->SetActive(true);
    if (txtSteak) txtSteak->text = "x" + std::to_string(steak);
    if (engine::Animator* ani = Ani()) ani->Play(STATE_IN);

    // Streaks 2 to 5 give 0 to 3, and longer ones stay at 3. The same offset is added to Steak2
    // below, so the four streak sounds must have consecutive AudioIndex values.
    const int k = std::clamp(steak - 2, 0, BG_VARIANTS - 1);
    if (csBg) csBg->SetIndex(k);
    const auto sound = static_cast<AudioIndex>(static_cast<int>(AudioIndex::Steak2) + k);
    GetApp().Extension<SoundSink>().PlaySound(sound);

    RestartHideTimer();
}

void ComboEffect::RestartHideTimer() {
    if (_steakSeq && _steakSeq->IsActive()) {
        // Rewinding rather than completing: a streak that comes while the
        // badge is up must not see it slide out under the new number.
        _steakSeq->Restart();
        return;
    }
    _steakSeq = GetApp().Tweens().Sequence(GetNode());
    _steakSeq->AppendInterval(HIDE_DELAY).AppendCallback([this] {
        if (engine::Animator* ani = Ani()) ani->Play(STATE_OUT);
    });
    // Keeps the finished timer active, so the next streak can restart it instead of building
    // another.
    _steakSeq->SetAutoKill(false);
}

void ComboEffect::AfterSteakOut() {
    GetNode()->SetActive(false);
}

}  // namespace Tessaroo
