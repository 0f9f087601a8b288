/*
 * Drives one row of the achievement list. The row keeps only its index, a claim lock and the bar's
 * tween; target, progress and reward are read from AchieveManager whenever they are needed, so
 * SetIndex has to come before Refresh. A tap on Get starts the coins at once and raises the level
 * after a delay, which in turn runs the manager's update action and lets the list redraw.
 */
#include "game/rewards/AchieveItem.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "engine/tween/TweenManager.h"
#include "game/rewards/AchieveManager.h"
#include "game/rewards/AchieveTipView.h"
#include "game/rewards/AchieveView.h"
#include "game/round/PopupEvents.h"
#include "game/services/AdsManager.h"
#include "game/shell/HomeScene.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

namespace {

constexpr const char* CLAIM_CALL = "Claimed";

// Loads the achievements on first use, so a row gets real numbers even when nothing else has
// loaded them yet.
AchieveManager& Manager(engine::App& app) {
    AchieveManager& manager = AchieveManager::Instance(app);
    manager.EnsureLoaded();
    return manager;
}

}  // namespace

AchieveItem::AchieveItem() {
    Bind("OnGet", [this] { OnGet(); });
    Bind("OnGo", [this] { OnGo(); });
    Bind("OnTip", [this] { OnTip(); });
}

void AchieveItem::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("txtDes", txtDes);
    fields.Wire("txtContent", txtContent);
    fields.Wire("slider", slider);
    fields.Wire("txtSlider", txtSlider);
    fields.Wire("btnGo", btnGo);
    fields.Wire("btnGet", btnGet);
    fields.Wire("goCoin", goCoin);
    fields.Wire("txtReward", txtReward);
}

// The delayed claim and the tween's completion both use this row, so neither may run after it is
// gone.
void AchieveItem::OnDestroy() {
    CancelInvoke();
    if (_barTween) _barTween->Kill();
}

// Go and Get exclude each other. On the video row, Go can be pressed only if a rewarded video is
// loaded at this moment; a video that arrives later shows up at the next call.
void AchieveItem::ShowButtons(bool reached) {
    if (btnGo) btnGo->GetNode()->SetActive(!reached);
    if (btnGet) btnGet->GetNode()->SetActive(reached);
    if (btnGo && _index == static_cast<int>(AchieveType::LookRewardAD)) {
        btnGo->SetInteractable(GetApp().Extension<AdsManager>().IsRewardVideoLoaded());
    }
}

void AchieveItem::ShowProgress(int progress, int target) {
    if (slider) {
        // Raising the target to at least 1 avoids a division by zero, and the clamp stops the bar
        // at full: progress 30 of 20 fills 1.0 while the label still reads 30/20.
        slider->fillAmount = std::clamp(
            static_cast<float>(progress) / static_cast<float>(std::max(target, 1)), 0.0f, 1.0f);
    }
    if (txtSlider) txtSlider->text = std::to_string(progress) + "/" + std::to_string(target);
}

void AchieveItem::Refresh() {
    AchieveManager& manager = Manager(GetApp());
    // Level 0 asks for the target of the level reached so far, not for that of the first level.
    const int target = manager.GetAchieveCondition(_index, 0);
    const int progress = manager.GetAchieveProgress(_index);
    if (const AchieveItemData* data = manager.GetAchieveByID(_index)) {
        if (txtDes) txtDes->text = data->des;
        if (txtReward) txtReward->text = "x" + std::to_string(data->reward);
    }
    if (txtContent) txtContent->text = std::to_string(target);
    ShowProgress(progress, target);
    ShowButtons(progress >= target);
}

void AchieveItem::OnGet() {
    engine::App& app = GetApp();
    app.Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    // The level rises only when the delay ends, so until then the target still counts as met and a
    // second tap would pay again.
    if (_locked) return;
    AchieveManager& manager = Manager(app);
    const AchieveItemData* data = manager.GetAchieveByID(_index);
    if (!data || manager.GetAchieveProgress(_index) < manager.GetAchieveCondition(_index, 0)) {
        return;
    }
    _locked = true;
    // The coins fly from goCoin, or from the row itself when none is wired.
    const engine::Vec3 from = goCoin ? goCoin->WorldPosition() : GetNode()->WorldPosition();
    if (HomeScene* home = HomeScene::Instance(app)) home->AddGoldWithAni(data->reward, from);
    PutPopupEvent(app, "coin_get",
                  AnalyticsParams{{"type", "achieve"}, {"value", std::to_string(data->reward)}});
    Invoke(CLAIM_CALL, CLAIM_SECONDS, [this] {
        if (auto* ani = GetNode()->GetComponent<engine::Animator>()) ani->Play(STATE_DELETE);
        // The buttons are reset before AddAchieveLevel because that call may refresh the row
        // against its next target. With progress 60 in achievement 0 at level 0, claiming target
        // 20 leads to target 50, which is also met, so the refresh brings Get back.
        ShowButtons(false);
        AchieveManager& claimed = Manager(GetApp());
        claimed.AddAchieveLevel(_index);
        claimed.SetAchieveProgressLastAsCur(_index);
        _locked = false;
    });
}

void AchieveItem::OnGo() {
    engine::App& app = GetApp();
    app.Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    // The first three achievements lead into a round, so the list closes first; the video row
    // leaves it open.
    if (_index <= static_cast<int>(AchieveType::Excellent)) {
        if (AchieveView* view = GetNode()->GetComponentInParent<AchieveView>()) view->Close();
    }
    Manager(app).GoAchieve(_index);
}

void AchieveItem::OnTip() {
    engine::App& app = GetApp();
    app.Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    AchieveView* view = GetNode()->GetComponentInParent<AchieveView>();
    const AchieveItemData* data = Manager(app).GetAchieveByID(_index);
    if (view && view->tip && data) view->tip->Open(data->des, _index);
}

// Moves the bar from the progress last marked as seen to the current one. With target 50, last 20
// and now 35, the fill runs from 0.4 to 0.7. The label keeps the old number until the end, when
// label and buttons are set and cb is called. The last progress is not updated here.
void AchieveItem::PlayProgressAdd(std::function<void()> cb) {
    AchieveManager& manager = Manager(GetApp());
    const int target = manager.GetAchieveCondition(_index, 0);
    const int last = manager.GetAchieveProgressLast(_index);
    const int now = manager.GetAchieveProgress(_index);
    ShowProgress(last, target);
    // A tween still running from an earlier call would write to the same bar.
    if (_barTween) _barTween->Kill();
    engine::Image* bar = slider;
    const float to =
        std::clamp(static_cast<float>(now) / static_cast<float>(std::max(target, 1)), 0.0f, 1.0f);
    _barTween = GetApp().Tweens().Number(
        bar ? bar->fillAmount : 0.0f, to, PROGRESS_SECONDS,
        [bar](float v) {
            if (bar) bar->fillAmount = v;
        },
        GetNode());
    _barTween->OnComplete([this, now, target, cb = std::move(cb)] {
        ShowProgress(now, target);
        ShowButtons(now >= target);
        if (cb) cb();
    });
}

}  // namespace Tessaroo
