/*
 * Pays a fixed coin reward from a panel guarded by _canClose. Close and OnGetReward both return
 * unless the flag is set, and both leave through PlayOut, which clears it; AfterPanelIn sets it
 * again. The view itself closes in AfterPanelOut, reached from the closing clip or directly when
 * there is no animator.
 */
#include "game/rewards/UpdateRewardView.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "game/board/WoodConfig.h"
#include "game/round/IReviveRound.h"
#include "game/round/PopupEvents.h"
#include "game/round/ReviveLink.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

UpdateRewardView::UpdateRewardView() {
    Bind("OnGetReward", [this] { OnGetReward(); });
    Bind("Close", [this] { Close(); });
    Bind("AfterPanelIn", [this] { AfterPanelIn(); });
    Bind("AfterPanelOut", [this] { AfterPanelOut(); });
}

void UpdateRewardView::Awake() {
    _ani = GetNode()->GetComponent<engine::Animator>();
}

void UpdateRewardView::Open() {
    GetNode()->SetActive(true);
    if (_ani) _ani->Play(STATE_IN);
}

void UpdateRewardView::AfterPanelIn() {
    _canClose = true;
}

void UpdateRewardView::PlayOut() {
    // Cleared before anything else, so a further press during the closing clip finds the panel
    // locked.
    _canClose = false;
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    if (_ani) {
        _ani->Play(STATE_OUT);
    } else {
        // Without an animator no clip would ever report its end, so the view closes right here.
        AfterPanelOut();
    }
}

void UpdateRewardView::Close() {
    if (!_canClose) return;
    PlayOut();
}

void UpdateRewardView::OnGetReward() {
    // Once: a second press while the panel leaves must not pay again.
    if (!_canClose) return;
    engine::App& app = GetApp();
    // Locks the panel before the coins are added. Without an animator this also closes the view,
    // so the payment and the event follow the close.
    PlayOut();
    const Float3 from = app.Extension<WoodConfig>().COIN_START_POS_DEFAULT;
    if (IReviveRound* round = ReviveLink::Round(app)) {
        round->AddGoldWithAni(WoodConfig::UPDATE_VERSION_GOLD_REWARD, {from.x, from.y, from.z});
    }
    PutPopupEvent(
        app, "coin_get",
        AnalyticsParams{{"type", "update_version"},
                        {"value", std::to_string(WoodConfig::UPDATE_VERSION_GOLD_REWARD)}});
}

void UpdateRewardView::AfterPanelOut() {
    BaseView::Close();
}

}  // namespace Tessaroo
