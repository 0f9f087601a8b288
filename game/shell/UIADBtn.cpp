/*
 * Pays coins for a watched video and then locks the button for a cool-down measured from a stored
 * time. Start reads that time, and UpdateBtn picks the face, the grey state and whether a
 * one-second refresh runs. A click either shows a tip or starts the video, and the reward callback
 * stores the new time, updates the button and pays out. UpdateBtn also runs whenever an ad
 * finishes loading, so the grey state follows the ads manager.
 */
#include "game/shell/UIADBtn.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "game/board/Globals.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/rewards/TipView.h"
#include "game/round/CurrentRound.h"
#include "game/round/GameScene.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsServices.h"
#include "game/shell/DateTimeText.h"
#include "game/shell/HomeScene.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"
#include "game/util/WoodUitl.h"

namespace Tessaroo {

namespace {

void SetActive(engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}

}  // namespace

UIADBtn::UIADBtn() {
    // The refresh timer in UpdateBtn is started and cancelled by name, so REFRESH must stay bound
    // to RefreshCD.
    Bind(CLICK_OPERATION, [this] { OnClickLookAD(); });
    Bind(REFRESH, [this] { RefreshCD(); });
    Bind("Show", [this] { Show(); });
    Bind("Hide", [this] { Hide(); });
}

void UIADBtn::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("goLookADBtn", goLookADBtn);
    fields.Wire("goLookADNoCD", goLookADNoCD);
    fields.Wire("goLookADCD", goLookADCD);
    fields.Wire("txtLookADTime", txtLookADTime);
}

void UIADBtn::Start() {
    engine::App& app = GetApp();
    const std::string& last = app.Extension<UserData>().LastLookADHome();
    // With no stored text lastLookADTime stays empty, which Elapsed reports as never watched.
    if (!last.empty()) lastLookADTime = DateTimeText::Parse(last);
    UpdateBtn();
    AdsManager& ads = app.Extension<AdsManager>();
    _adLoadedHandler = ads.AddOnAdLoaded([this] { UpdateBtn(); });
    // Nothing else may have asked for a video yet; a loaded one is kept.
    ads.RequestRewardBasedVideo();
    _ani = GetNode()->GetComponent<engine::Animator>();
    // The success event is sent here only if a video is already loaded at this moment; one that
    // arrives later updates the button but sends no event from this class.
    if (!ads.IsDisenable()) {
        PutEvent("rv_request");
        if (ads.IsRewardVideoLoaded()) PutEvent("rv_request_success");
    }
}

void UIADBtn::OnDestroy() {
    // The handler captures this button, so it must be taken off before the button goes. 0 stands
    // for no handler.
    if (_adLoadedHandler) GetApp().Extension<AdsManager>().RemoveOnAdLoaded(_adLoadedHandler);
    _adLoadedHandler = 0;
}

// The stored text and the parsed time are checked separately: empty text means never watched,
// while text without a parsed time means it could not be read.
std::optional<long long> UIADBtn::Elapsed() {
    UserData& data = GetApp().Extension<UserData>();
    if (data.LastLookADHome().empty()) return std::nullopt;
    // A stored time that cannot be read counts as long ago: the player is not locked out.
    if (!lastLookADTime) return Globals::LOOK_AD_DISTANCE_HOME;
    const long long elapsed = GetApp().GetClock().Now().ToSeconds() - lastLookADTime->ToSeconds();
    if (elapsed >= 0) return elapsed;
    // Watched "in the future": the clock was set back since. Ready now, and
    // the time is forgotten so the lock does not return while the clock is behind.
    data.SetLastLookADHome("");
    lastLookADTime.reset();
    return std::nullopt;
}

// For example, 7325 seconds gives 2 hours and passes the remaining 125 seconds on to the minutes
// and seconds text.
std::string UIADBtn::CoolDownText(long long seconds) {
    constexpr long long HOUR = 3600;
    if (seconds < HOUR) return WoodUitl::GetTimeStrBySecond(static_cast<double>(seconds));
    // Minutes and seconds alone would hide whole hours.
    return std::to_string(seconds / HOUR) + ":" +
           WoodUitl::GetTimeStrBySecond(static_cast<double>(seconds % HOUR));
}

void UIADBtn::UpdateBtn() {
    // This method runs again on every loaded ad, so the old timer is stopped first; otherwise
    // repeating timers could pile up.
    CancelInvoke(REFRESH);
    const auto elapsed = Elapsed();
    // The lock ends at exactly LOOK_AD_DISTANCE_HOME seconds. Elapsed returns that same number for
    // an unreadable time, so this test also comes out as ready.
    const bool coolingDown = elapsed && *elapsed < Globals::LOOK_AD_DISTANCE_HOME;
    SetActive(goLookADNoCD, !coolingDown);
    SetActive(goLookADCD, coolingDown);
    _ready = !coolingDown;
    if (coolingDown) {
        if (txtLookADTime) {
            txtLookADTime->text = CoolDownText(Globals::LOOK_AD_DISTANCE_HOME - *elapsed);
        }
        InvokeRepeating(REFRESH, 1.0, 1.0);
    }
    // Ready covers the cool-down only; without a loaded video the watch face is shown but greyed.
    const bool usable = _ready && GetApp().Extension<AdsManager>().IsRewardVideoLoaded();
    WoodUitl::GreyShow(goLookADBtn, !usable);
}

// While the lock lasts only the text changes. Once it is over, UpdateBtn swaps the faces and
// leaves the timer off.
void UIADBtn::RefreshCD() {
    const auto elapsed = Elapsed();
    if (elapsed && *elapsed < Globals::LOOK_AD_DISTANCE_HOME) {
        if (txtLookADTime) {
            txtLookADTime->text = CoolDownText(Globals::LOOK_AD_DISTANCE_HOME - *elapsed);
        }
        return;
    }
    CancelInvoke(REFRESH);
    UpdateBtn();
}

void UIADBtn::OnClickLookAD() {
    engine::App& app = GetApp();
    HomeScene* home = HomeScene::Instance(app);
    GameScene* round = app.Extension<CurrentRound>().scene;
    // Either screen can block the click, and a blocked click gets neither sound nor tip.
    if ((home && !home->canClick) || (round && round->CanNotClick())) return;
    app.Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    AdsManager& ads = app.Extension<AdsManager>();
    // No video to watch (the last load failed) gets the same answer as the cool-down.
    if ((goLookADCD && goLookADCD->ActiveSelf()) || !ads.IsRewardVideoLoaded()) {
        TipView::ShowTip(app, TIP_TEXT, TipView::Middle);
        return;
    }
    PutEvent("rv_click");
    ads.ShowRewardVideo([this] { OnVideoRewarded(); }, nullptr);
    // Stays grey until the next UpdateBtn, which comes with the reward or with the next loaded ad.
    WoodUitl::GreyShow(goLookADBtn, true);
}

void UIADBtn::OnVideoRewarded() {
    engine::App& app = GetApp();
    PutEvent("rv_show_success");
    UserData& data = app.Extension<UserData>();
    data.SetLastLookADHome(DateTimeText::Format(app.GetClock().Now()));
    // Parsed back from the stored text, so this session counts from the same value a later Start
    // will read. Both must be set before UpdateBtn, or the button would look ready again.
    lastLookADTime = DateTimeText::Parse(data.LastLookADHome());
    UpdateBtn();
    const Float3 from = app.Extension<WoodConfig>().COIN_START_POS_DEFAULT;
    const engine::Vec3 start{from.x, from.y, from.z};
    // The home screen comes first when both exist, so the coins are added once.
    if (HomeScene* home = HomeScene::Instance(app)) {
        home->AddGoldWithAni(WoodConfig::LOOK_AD_GOLD_REWARD, start);
    } else if (GameScene* round = app.Extension<CurrentRound>().scene) {
        round->AddGoldWithAni(WoodConfig::LOOK_AD_GOLD_REWARD, start);
    } else {
        // With neither screen up the coins still arrive, without the flight.
        data.AddGold(WoodConfig::LOOK_AD_GOLD_REWARD);
    }
    if (AnalyticsServices* services = AnalyticsServices::Find(app)) {
        services->Events().PutEvent(
            "coin_get",
            AnalyticsParams{{"type", AD_PLACE},
                            {"value", std::to_string(WoodConfig::LOOK_AD_GOLD_REWARD)}});
    }
}

// Without analytics services the event is dropped and the button works as before.
void UIADBtn::PutEvent(const char* key) {
    if (AnalyticsServices* services = AnalyticsServices::Find(GetApp()))
        services->Events().PutEvent("rv", key, AD_PLACE);
}

void UIADBtn::Show() {
    GetNode()->SetActive(true);
    if (_ani) _ani->Play("BtnAD_open");
}

void UIADBtn::Hide() {
    // With a running animator the node stays active here so that the animation can play; without
    // one it is switched off at once.
    if (_ani && _ani->Enabled()) {
        _ani->Play("BtnAD_disappear");
    } else {
        GetNode()->SetActive(false);
    }
}

}  // namespace Tessaroo
