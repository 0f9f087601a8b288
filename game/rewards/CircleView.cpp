/*
 * Runs a prize wheel from a rewarded video to a paid prize. Open resets the view and picks the
 * spin or loading button; OnStart shows the video, whose success draws a sector and builds a
 * three-stage turn toward it. The end of the turn reveals the prize and unlocks collecting, which
 * pays, flies the icons and closes. Four flags carry the state between these steps: isPlaying bars
 * a second spin, _canClose bars closing in mid-turn, canGetReward admits one collect and _paid
 * admits one payment per draw.
 */
#include "game/rewards/CircleView.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "engine/tween/TweenManager.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/rewards/CoinAnimation.h"
#include "game/round/PopupEvents.h"
#include "game/services/AdsManager.h"
#include "game/shell/HomeScene.h"
#include "game/shell/SpriteSwitcher.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"
#include "game/util/WoodUitl.h"

namespace Tessaroo {

namespace {

constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;

void SetActive(engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}

}  // namespace

CircleView::CircleView() {
    Bind("OnStart", [this] { OnStart(); });
    Bind("OnGetReward", [this] { OnGetReward(); });
    Bind("Close", [this] { Close(); });
}

void CircleView::DescribeFields(engine::FieldSet& fields) {
    BaseView::DescribeFields(fields);
    fields.Wire("rotateTrans", rotateTrans);
    fields.Wire("rewardPanel", rewardPanel);
    fields.Wire("csReward", csReward);
    fields.Wire("txtRewardNum", txtRewardNum);
    fields.Wire("btnSpin", btnSpin);
    fields.Wire("btnSpin_AD", btnSpin_AD);
    fields.Wire("btnGet", btnGet);
    fields.Wire("btnLoading", btnLoading);
    fields.Wire("btnWaitTime", btnWaitTime);
    fields.Wire("txtWaitTime", txtWaitTime);
}

// BuildPrizes adds new children each time it runs, so a second call would lay another set of
// prizes over the first.
void CircleView::Awake() {
    _ani = GetNode()->GetComponent<engine::Animator>();
    BuildPrizes();
}

// Each sector's prize is laid on the wheel from the table the draw uses, so
// what the player sees under the pointer is what is paid.
void CircleView::BuildPrizes() {
    if (!rotateTrans) return;
    for (int i = 0; i < WheelPrizes::SECTOR_COUNT; ++i) {
        const float angle = static_cast<float>(i) * WheelPrizes::SECTOR_DEGREES;
        engine::Node* prize = rotateTrans->AddChild("Prize" + std::to_string(i));
        prize->layer = rotateTrans->layer;
        // Sector 0 sits at the top and the angles grow clockwise: a sector at 90 degrees lands at
        // (165, 0). The opposite tilt below turns the prize's top outward, so it stands upright
        // once the wheel has brought it to the top.
        prize->localPosition = {PRIZE_RADIUS * std::sin(angle * DEG_TO_RAD),
                                PRIZE_RADIUS * std::cos(angle * DEG_TO_RAD), 0};
        prize->localEulerAngles = {0, 0, -angle};
        prize->size = {110, 130};
        const bool coins = prizes.RewardTypeList[i] == WheelPrizes::TYPE_COINS;
        engine::Node* icon = prize->AddChild("Icon");
        icon->layer = prize->layer;
        icon->localPosition = {0, 22, 0};
        icon->size = coins ? engine::Vec2{58, 58} : engine::Vec2{62, 62};
        icon->AddComponent<engine::Image>()->sprite =
            coins ? "Sprites/icon_money" : "Sprites/rotate";
        engine::Node* amount = prize->AddChild("Amount");
        amount->layer = prize->layer;
        amount->localPosition = {0, -32, 0};
        amount->size = {110, 44};
        auto* text = amount->AddComponent<engine::Text>();
        text->text = (coins ? "" : "x") + std::to_string(prizes.RewardNumList[i]);
        text->fontSize = 36;
        text->color = coins ? engine::Color{0.36f, 0.2f, 0.08f, 1} : engine::Color{1, 1, 1, 1};
    }
}

// The sequence's callbacks hold a bare this, so it has to stop before the view is gone.
void CircleView::OnDestroy() {
    if (seq) seq->Kill();
    CancelInvoke();
}

void CircleView::PlayState(const char* state) {
    if (_ani) _ani->Play(state);
}

void CircleView::Open() {
    engine::App& app = GetApp();
    // Opened again while the wheel turns: it goes on turning, and stays shut.
    if (seq && seq->IsPlaying()) {
        // Leaves before the resets below: clearing isPlaying would let a second draw start over
        // the running sequence and replace the prize still owed.
        BaseView::Open();
        return;
    }
    BaseView::Open();
    _canClose = true;
    isPlaying = false;
    canGetReward = false;
    PlayState(STATE_IDLE);
    SetActive(rewardPanel, false);
    AdsManager& ads = app.Extension<AdsManager>();
    if (ads.IsRewardVideoLoaded()) {
        SetSpinBtnEnable(true);
    } else {
        SetLoadingBtnEnable();
    }
    ads.RequestRewardBasedVideo();
    if (!ads.IsDisenable()) {
        PutPopupEvent(app, "rv", "rv_request", PLACEMENT);
        if (ads.IsRewardVideoLoaded()) PutPopupEvent(app, "rv", "rv_request_success", PLACEMENT);
    }
}

void CircleView::OnStart() {
    engine::App& app = GetApp();
    app.Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    AdsManager& ads = app.Extension<AdsManager>();
    // The click sounds even when the press is refused here. Readiness is asked again because the
    // button was chosen back in Open.
    if (isPlaying || app.Extension<UserData>().TodayFreeSpinNum() > 0 ||
        !ads.IsRewardVideoLoaded()) {
        return;
    }
    PutPopupEvent(app, "rv", "rv_click", PLACEMENT);
    // The video can end after this view is destroyed, so the callback tests the node's token
    // before it touches this.
    std::weak_ptr<void> life = GetNode()->LifeToken();
    ads.ShowRewardVideo(
        [this, life] {
            if (!life.expired()) OnLookADSuccess();
        },
        nullptr);
}

void CircleView::OnLookADSuccess() {
    StartRotate();
    PutPopupEvent(GetApp(), "rv", "rv_show_success", PLACEMENT);
}

// The result is both the sector number and the index into RewardTypeList and RewardNumList, so one
// draw steers the wheel and the payment alike.
int CircleView::GetRewardIndex() {
    return prizes.Draw(GetApp().GetRandom());
}

// isPlaying stays true after the turn has ended and is cleared by Open, so the next spin needs a
// fresh opening.
void CircleView::StartRotate() {
    if (!rotateTrans || isPlaying) return;
    engine::App& app = GetApp();
    _canClose = false;
    isPlaying = true;
    canGetReward = false;
    _paid = false;
    const int s = GetRewardIndex();
    _curRewardIndex = s;
    // Pressing spin again does nothing now, and the button says so.
    WoodUitl::GreyShow(btnSpin, true);
    // A wheel left where the last spin stopped starts from the same look
    // within one turn, so the first stage still winds forward.
    float& z = rotateTrans->localEulerAngles.z;
    // Both -1710 and 90 become -270 here, and the first stage then turns the remaining 90 degrees
    // down to -360. The result lies above -360 and is at most 0.
    z = std::fmod(z, 360.0f);
    if (z > 0) z -= 360.0f;

    engine::TweenManager& tweens = app.Tweens();
    seq = tweens.Sequence(GetNode());
    seq->AppendCallback([this] {
        PlayState(STATE_RUN1);
        GetApp().Extension<SoundSink>().PlaySound(AudioIndex::Spin_Start);
    });
    auto wind = tweens.RotateZ(rotateTrans, STAGE1_ANGLE, STAGE1_SECONDS);
    wind->SetEase(engine::Ease::InCubic);
    seq->Append(wind);
    seq->AppendCallback([this] { PlayState(STATE_RUN2); });
    auto run = tweens.RotateZ(rotateTrans, STAGE2_ANGLE, STAGE2_SECONDS);
    run->SetEase(engine::Ease::Linear);
    seq->Append(run);
    seq->AppendCallback([this] { PlayState(STATE_RUN3); });
    // STAGE3_BASE is five whole turns, so only the sector's own angle shows: one at 90 degrees
    // ends at -1710, which carries it back to the top.
    auto settle = tweens.RotateZ(rotateTrans,
                                 static_cast<float>(s) * WheelPrizes::SECTOR_DEGREES + STAGE3_BASE,
                                 STAGE3_SECONDS);
    settle->SetEase(engine::Ease::OutCubic);
    seq->Append(settle);
    seq->AppendCallback([this, s] { OnRotateFinish(s); });
}

// Shows the prize but credits nothing; the payment waits for OnGetReward unless OnApplicationFocus
// has made it already.
void CircleView::OnRotateFinish(int rewardIndex) {
    engine::App& app = GetApp();
    app.Extension<SoundSink>().PlaySound(AudioIndex::Spin_Gift);
    _canClose = true;
    SetActive(rewardPanel, true);
    SetGetBtnEnable();
    PlayState(STATE_GET);
    _curRewardIndex = rewardIndex;
    // Prize types are numbered one above the sprites: type 1 shows sprite 0, type 2 sprite 1.
    if (csReward) csReward->SetSprite(prizes.RewardTypeList[rewardIndex] - 1);
    if (txtRewardNum) txtRewardNum->text = "+" + std::to_string(prizes.RewardNumList[rewardIndex]);
    UserData& data = app.Extension<UserData>();
    if (data.TodayFreeSpinNum() > 0) data.SetTodayFreeSpinNum(0);
    canGetReward = true;
}

void CircleView::OnApplicationFocus(bool hasFocus) {
    // The prize is owed from the draw: pay it before the app may be closed
    // in the background, and let the flush keep it.
    if (hasFocus || !isPlaying || _paid || _curRewardIndex < 0 || canGetReward) return;
    if (!seq || !seq->IsPlaying()) return;
    // The turn goes on as usual after this. The later collect finds _paid set, adds nothing more
    // and just plays the flight.
    PayPrize();
    GetApp().Extension<UserData>().SaveData();
}

// The one place that credits the prize. Setting _paid on the first call makes a second call for
// the same draw do nothing. A type other than coins adds to the rotate count, so 3 held and a
// prize of 2 give 5.
void CircleView::PayPrize() {
    if (_paid || _curRewardIndex < 0) return;
    _paid = true;
    engine::App& app = GetApp();
    UserData& data = app.Extension<UserData>();
    const int amount = prizes.RewardNumList[_curRewardIndex];
    if (prizes.RewardTypeList[_curRewardIndex] == WheelPrizes::TYPE_COINS) {
        data.AddGold(amount);
        PutPopupEvent(app, "coin_get",
                      AnalyticsParams{{"type", PLACEMENT}, {"value", std::to_string(amount)}});
    } else {
        data.SetProRotate(data.ProRotate() + amount);
    }
}

void CircleView::OnGetReward() {
    if (canGetReward) {
        // Cleared first so a second press cannot replay the flight. Payment comes before FlyPrize,
        // which counts the balance up to a total that must already hold the coins.
        canGetReward = false;
        PayPrize();
        FlyPrize();
    }
    Close();
}

// What was paid, shown arriving: coins to the balance, rotate power-ups to
// the play button. The home screen owns the timers, so they outlive this view.
void CircleView::FlyPrize() {
    engine::App& app = GetApp();
    HomeScene* home = HomeScene::Instance(app);
    if (!home) return;
    const Float3 base = app.Extension<WoodConfig>().COIN_START_POS_DEFAULT;
    const engine::Vec3 from{base.x, base.y + 0.5f, base.z};
    const int amount = prizes.RewardNumList[_curRewardIndex];
    if (prizes.RewardTypeList[_curRewardIndex] == WheelPrizes::TYPE_COINS) {
        // Already kept: adding nothing counts the balance up to it as the coins land.
        home->AddGoldWithAni(0, from);
        return;
    }
    engine::Animator* play = home->aniBtnPlay;
    if (!play) return;
    engine::Node* target = play->GetNode();
    CoinAnimation::Play(app, CoinAnimation::TYPE_ROTATE, from, target->WorldPosition(), amount);
    engine::TweenManager& tweens = app.Tweens();
    // The callbacks below may run after the view is destroyed, so they hold the button and its
    // token, not this.
    std::weak_ptr<void> life = target->LifeToken();
    // One pulse of the button per power-up. For an amount of 3 they come at 1.3, 1.52 and 1.74
    // seconds, the tips state follows at 2.74 and the idle state at 3.34.
    for (int i = 0; i < amount; ++i) {
        tweens.DelayedCall(
            ITEM_START + ITEM_STEP * static_cast<float>(i),
            [&app, play, life] {
                if (life.expired()) return;
                app.Extension<SoundSink>().PlaySound(AudioIndex::GetGold);
                play->Play(PLAY_GET_ITEM);
            },
            target);
    }
    tweens.DelayedCall(
        ITEM_START + ITEM_STEP * static_cast<float>(amount - 1) + TIPS_AFTER,
        [play, life] {
            if (!life.expired()) play->Play(PLAY_TIPS);
        },
        target);
    // Then the button breathes again, as it did before.
    tweens.DelayedCall(
        ITEM_START + ITEM_STEP * static_cast<float>(amount - 1) + TIPS_AFTER + TIPS_SECONDS,
        [play, life] {
            if (!life.expired()) play->Play(PLAY_IDLE);
        },
        target);
}

// Does nothing while the wheel turns. Clearing _canClose at the end keeps a repeated call from
// sounding and closing again; Open or the end of a turn sets it once more.
void CircleView::Close() {
    if (!_canClose) return;
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    BaseView::Close();
    _canClose = false;
}

// Shows one of the four and hides the others. btnSpin_AD is not in the list because
// SetSpinBtnEnable switches it separately.
void CircleView::ShowButton(engine::Node* shown) {
    for (engine::Node* button : {btnSpin, btnGet, btnLoading, btnWaitTime}) {
        SetActive(button, button == shown);
    }
}

void CircleView::SetSpinBtnEnable(bool withAD) {
    ShowButton(btnSpin);
    // Undoes the grey that StartRotate put on the button during the last spin.
    WoodUitl::GreyShow(btnSpin, false);
    SetActive(btnSpin_AD, withAD);
}

void CircleView::SetGetBtnEnable() {
    ShowButton(btnGet);
}

void CircleView::SetLoadingBtnEnable() {
    ShowButton(btnLoading);
}

void CircleView::SetCDBtnEnable() {
    ShowButton(btnWaitTime);
}

}  // namespace Tessaroo
