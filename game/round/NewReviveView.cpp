/*
 * Offers a revive through a swinging dial whose stopping sector decides how many rows are cleared.
 * OnRevive toggles between pausing the swing to queue the video and undoing that choice. A watched
 * video closes the popup, clears the rows and revives the round in a timed sequence; a failed one,
 * or Close, ends the round. _clearLines carries the choice from the press to the video's callback,
 * and the round is looked up through ReviveLink at each use because it may be absent.
 */
#include "game/round/NewReviveView.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "engine/tween/TweenManager.h"
#include "game/board/WoodConfig.h"
#include "game/round/IReviveRound.h"
#include "game/round/PopupEvents.h"
#include "game/round/ReviveLink.h"
#include "game/round/RevivePopup.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

NewReviveView::NewReviveView() {
    Bind("OnRevive", [this] { OnRevive(); });
    Bind("Close", [this] { Close(); });
}

void NewReviveView::DescribeFields(engine::FieldSet& fields) {
    BaseView::DescribeFields(fields);
    fields.Wire("tranArr", tranArr);
    fields.Wire("txtTip", txtTip);
}

void NewReviveView::Awake() {
    _ani = GetNode()->GetComponent<engine::Animator>();
}

void NewReviveView::OnDestroy() {
    if (_tween) _tween->Kill();
}

// Wraps the angle into 0 to 360 first, as the swing runs into negative values: -30 becomes 330 and
// gives sector 2, -100 becomes 260 and gives sector 3. Both 90 and 305 belong to sector 3.
int NewReviveView::GetIndexByAngel(float angleZ) {
    float z = std::fmod(angleZ, 360.0f);
    if (z < 0) z += 360.0f;
    if (z < 90.0f) return 1;
    if (z > 305.0f) return 2;
    return 3;
}

int NewReviveView::RowsOfSector(int sector) {
    return sector + 1;
}

int NewReviveView::CurrentSector() const {
    return tranArr ? GetIndexByAngel(tranArr->localEulerAngles.z) : 1;
}

void NewReviveView::ShowSelf(int /*curScore*/) {
    Open();
    RotateSlowLoop();
}

void NewReviveView::RotateSlowLoop() {
    // Auto-kill is off, so the paused swing can be reused. Restarting it keeps the start angle
    // captured at first, where a new tween would begin from wherever the dial stopped.
    if (_tween && _tween->IsActive()) {
        if (_tween->IsPlaying()) _tween->Complete();
        _tween->Restart();
        return;
    }
    if (!tranArr) return;
    const engine::Vec3 start = tranArr->localEulerAngles;
    _lastSector = 1;
    engine::Node* pointer = tranArr;
    _tween = GetApp().Tweens().Number(
        start.z, start.z - SWING_DEGREES, SWING_SECONDS,
        [this, pointer, start](float z) {
            pointer->localEulerAngles = {start.x, start.y, z};
            const int sector = GetIndexByAngel(z);
            if (sector != _lastSector) ShowSector(sector);
        },
        GetNode());
    _tween->SetEase(engine::Ease::InCubic).SetLoops(-1, engine::LoopType::Yoyo).SetAutoKill(false);
}

void NewReviveView::ShowSector(int sector) {
    _lastSector = sector;
    if (!txtTip) return;
    engine::Node* tip = txtTip->GetNode();
    // Back to normal size first, so a pop that interrupts another does not grow from a half-scaled
    // text.
    tip->localScale = {1, 1, 1};
    const Float3 pop = GetApp().Extension<WoodConfig>().Vec12;
    GetApp()
        .Tweens()
        .Scale(tip, {pop.x, pop.y, pop.z}, TIP_POP_SECONDS)
        ->SetEase(engine::Ease::OutBack);
    txtTip->text = std::to_string(RowsOfSector(sector));
}

void NewReviveView::OnRevive() {
    engine::App& app = GetApp();
    if (IsSwinging()) {
        app.Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
        _tween->Pause();
        const int sector = CurrentSector();
        _clearLines = RowsOfSector(sector);
        if (_ani) _ani->Play(std::string(SELECT_STATE) + std::to_string(sector));
        Invoke("ShowVideo", VIDEO_DELAY, [this] { ShowVideo(); });
    } else {
        // A second press before the video: the choice is undone.
        CancelInvoke("ShowVideo");
        if (_ani) _ani->Play(IDLE_STATE);
        RotateSlowLoop();
    }
    // Sent for both presses, the one that chooses and the one that undoes.
    PutPopupEvent(app, "rv", "rv_click", RevivePopup::Label(app));
}

void NewReviveView::ShowVideo() {
    RevivePopup::ShowVideo(
        GetApp(), GetNode()->LifeToken(), [this] { OnVideoWatched(); },
        [this] { OnVideoFailed(); });
}

void NewReviveView::OnVideoWatched() {
    engine::App& app = GetApp();
    PutPopupEvent(app, "rv", "rv_show_success", RevivePopup::Label(app));
    PutPopupEvent(app, "rv_revive");
    // Not bound to the popup: it closes a second into this and the rows
    // and pieces must still come.
    const int rows = _clearLines;
    // The later steps capture the app and a copy of the row count, not this popup; only the
    // closing step touches it, and it checks the life token first.
    std::weak_ptr<void> life = GetNode()->LifeToken();
    auto sequence = app.Tweens().Sequence();
    sequence->InsertCallback(CLOSE_AT, [this, life] {
        if (!life.expired()) BaseView::Close();
    });
    sequence->InsertCallback(CLEAR_AT, [&app, rows] {
        if (IReviveRound* round = ReviveLink::Round(app)) round->ClearBlocksByRow(rows);
    });
    sequence->InsertCallback(REVIVE_AT, [&app, rows] {
        if (IReviveRound* round = ReviveLink::Round(app)) round->ReviveNew(rows);
    });
}

void NewReviveView::OnVideoFailed() {
    engine::App& app = GetApp();
    Invoke("RealOver", RevivePopup::FAIL_DELAY, [this, &app] {
        // The paused dial would otherwise stay over the closing door.
        BaseView::Close();
        if (IReviveRound* round = ReviveLink::Round(app)) round->RealOver();
    });
}

void NewReviveView::Close() {
    // Once a sector is chosen the dial is paused, so a close press cannot end the round while the
    // video is pending.
    if (!IsSwinging()) return;
    engine::App& app = GetApp();
    BaseView::Close();
    if (IReviveRound* round = ReviveLink::Round(app)) round->RealOver();
}

}  // namespace Tessaroo
