/*
 * Drives the home screen from its entry animation to the start of a game. Awake claims the per-app
 * slot, and Start fills the texts, sets the buttons from HomeLinks and fits the layout, which
 * Update then keeps in step with the window. Bound clicks pass through OnButton, which checks
 * canClick and plays the sound, and then reach a hook, a popup or GoGame. Gold rewards run on
 * delayed calls and a counting tween, which OnDestroy stops.
 */
#include "game/shell/HomeScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenManager.h"
#include "game/board/Globals.h"
#include "game/playerdata/DailyReset.h"
#include "game/playerdata/UserData.h"
#include "game/rewards/CoinAnimation.h"
#include "game/round/GameSceneManager.h"
#include "game/round/ScreenFit.h"
#include "game/round/WideLayout.h"
#include "game/services/AdsManager.h"
#include "game/shell/BaseView.h"
#include "game/shell/HomeLinks.h"
#include "game/shell/SettingsView.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIPaths.h"
#include "game/shell/ViewFit.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"
#include "game/util/TextEntries.h"
#include "game/util/WoodUitl.h"

namespace Tessaroo {

namespace {

// The app's one home screen: a slot per app, not a global.
struct CurrentHomeScene {
    // Null while no home screen is registered.
    HomeScene* scene = nullptr;
};

// Gives the number a label currently shows, or the fallback when the label is absent or its text
// is not a number.
int ParseShown(const engine::Text* text, int fallback) {
    return text ? TextEntries::ParseInt(text->text).value_or(fallback) : fallback;
}

}  // namespace

HomeScene::HomeScene() {
    BindButtons();
}

void HomeScene::BindButtons() {
    Bind("OnPlayClick", [this] { OnButton(&HomeScene::OnPlayClick); });
    Bind("OnChallengeClick", [this] { OnButton(&HomeScene::OnChallengeClick); });
    Bind("OnSettingsClick", [this] { OnButton(&HomeScene::OnSettingsClick); });
    Bind("OnShopClick", [this] { OnButton(&HomeScene::OnShopClick); });
    Bind("OnLeaderboardClick", [this] { OnButton(&HomeScene::OnLeaderboardClick); });
    Bind("OnCircleClick", [this] { OnButton(&HomeScene::OnCircleClick); });
    // Kept for the templates that name them; there is nothing behind them.
    Bind("OnAchieveClick", [this] { OnButton(&HomeScene::OnAchieveClick); });
    Bind("OnTaskClick", [] {});
}

void HomeScene::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("ani", ani);
    fields.Wire("background", background);
    fields.Wire("goGoldIcon", goGoldIcon);
    fields.Wire("txtGold", txtGold);
    fields.Wire("txtBestScore", txtBestScore);
    fields.Wire("aniBtnPlay", aniBtnPlay);
    fields.Wire("btnChallenge", btnChallenge);
    fields.Wire("btnSettings", btnSettings);
    fields.Wire("btnShop", btnShop);
    fields.Wire("btnLeaderboard", btnLeaderboard);
    fields.Wire("btnCircle", btnCircle);
    fields.Wire("btnAchieve", btnAchieve);
}

HomeScene* HomeScene::Instance(engine::App& app) {
    // Tested first, so asking before a home screen has registered simply answers null.
    if (!app.HasExtension<CurrentHomeScene>()) return nullptr;
    return app.Extension<CurrentHomeScene>().scene;
}

void HomeScene::Awake() {
    auto& current = GetApp().Extension<CurrentHomeScene>();
    // A second home screen destroys itself and stays unregistered. Start then does nothing for it,
    // and OnDestroy leaves the first one's slot alone.
    if (current.scene && current.scene != this) {
        GetNode()->Destroy();
        return;
    }
    current.scene = this;
    _registered = true;
}

void HomeScene::OnDestroy() {
    // Pending calls and the gold tween hold raw pointers to this scene or its labels, so they are
    // stopped before those go away.
    CancelInvoke();
    if (_goldTween) _goldTween->Kill();
    if (_adLoadedHandler) GetApp().Extension<AdsManager>().RemoveOnAdLoaded(_adLoadedHandler);
    _adLoadedHandler = 0;
    if (!_registered) return;
    auto& current = GetApp().Extension<CurrentHomeScene>();
    // Cleared only by its holder, so the slot never loses a scene that is still registered.
    if (current.scene == this) current.scene = nullptr;
}

void HomeScene::Start() {
    if (!_registered) return;
    engine::App& app = GetApp();
    RefreshTexts();
    AdsManager& ads = app.Extension<AdsManager>();
    ads.RequestBanner();
    // Nothing to do on a loaded video here; the coin button follows it itself.
    _adLoadedHandler = ads.AddOnAdLoaded([] {});
    EnableLinkedButtons();
    FitScreen();
    if (ani) ani->Play(STATE_IN);
}

void HomeScene::RefreshTexts() {
    const UserData& data = GetApp().Extension<UserData>();
    if (txtGold) txtGold->text = std::to_string(data.Gold());
    if (txtBestScore) txtBestScore->text = BEST_PREFIX + std::to_string(data.ClassicBestScore());
}

void HomeScene::EnableLinkedButtons() {
    // The hooks are read once, from Start, so a hook filled later does not enable its button on
    // this screen.
    const HomeLinks& links = GetApp().Extension<HomeLinks>();
    const std::pair<engine::Button*, bool> buttons[] = {
        {btnChallenge, static_cast<bool>(links.showDateView)},
        {btnShop, static_cast<bool>(links.showShopView)},
        {btnLeaderboard, static_cast<bool>(links.showLeaderboard)},
        {btnCircle, static_cast<bool>(links.showCircleView)},
    };
    // Switched off, the achievement entry is not there at all.
    if (btnAchieve) {
        // isAchieveOpen is called only after both hooks are known to be set, since calling an
        // empty std::function throws.
        btnAchieve->GetNode()->SetActive(links.showAchieveView && links.isAchieveOpen &&
                                         links.isAchieveOpen());
    }
    for (const auto& [button, linked] : buttons) {
        if (!button) continue;
        button->SetInteractable(linked);
        // The icon and label go grey with the frame, so the button reads as off.
        WoodUitl::GreyShow(button->GetNode(), !linked);
    }
}

void HomeScene::Update(float /*deltaTime*/) {
    FitScreen();
    if (GetApp().Input().BackPressed()) OpenQuitView();
}

void HomeScene::FitScreen() {
    engine::App& app = GetApp();
    // Runs every frame but goes on only when the width or height differs from the last fit. The
    // fitted size is not stored while ani is missing.
    if (!ani || (app.ScreenWidth() == _fittedWidth && app.ScreenHeight() == _fittedHeight)) return;
    _fittedWidth = app.ScreenWidth();
    _fittedHeight = app.ScreenHeight();
    // A phone taller than the layout shrinks it so the width still fits; a
    // window wider than a phone spreads it out at the round's wide growth.
    const WideLayout::Placement wide = WideLayout::For(_fittedWidth, _fittedHeight);
    // The same factor goes to the node's scale and to the wide layout, so the two must be changed
    // together.
    const float factor =
        wide.wide ? wide.scale : ScreenFit::TallScreenFactor(_fittedWidth, _fittedHeight);
    ani->GetNode()->localScale = {factor, factor, 1};
    _wideLayout.Apply(*ani->GetNode(), wide.wide, factor, _fittedWidth, _fittedHeight,
                      Globals::DESIGN_HEIGHT);
    // The wood goes on to the window's edges whatever its shape, as in the round.
    if (background) {
        if (const auto visible = ViewFit::VisibleSize(app, *background))
            background->size = *visible;
    }
}

void HomeScene::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) return;
    engine::App& app = GetApp();
    // The day may have changed while the app was in the background, so the check is made when
    // focus returns.
    DailyReset(app.Extension<UserData>(), app.GetClock()).CheckNewDay();
}

void HomeScene::OpenQuitView() {
    engine::App& app = GetApp();
    UIManager* manager = UIManager::Instance(app);
    const auto path = UIPath(UIType::QuitView);
    // Until the quit popup's template exists the back key does nothing.
    if (!manager || !path || !app.GetResources().Exists(*path)) return;
    manager->ShowView<BaseView>(
        UIType::QuitView, [](BaseView& view) { view.Open(); }, true);
}

void HomeScene::OnButton(void (HomeScene::*action)()) {
    // GoGame clears canClick, so taps during the leaving animation make no sound and start
    // nothing.
    if (!canClick) return;
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    (this->*action)();
}

void HomeScene::OnPlayClick() {
    GoGame(WoodConfig::GameType::Default);
}

void HomeScene::OnAchieveClick() {
    const HomeLinks& links = GetApp().Extension<HomeLinks>();
    // Asked again at the click, because the answer may have changed since Start set the button.
    if (links.showAchieveView && links.isAchieveOpen && links.isAchieveOpen()) {
        links.showAchieveView();
    }
}

void HomeScene::OnChallengeClick() {
    // An empty hook is skipped here too, so the action does not rely on the button being disabled.
    if (const auto& show = GetApp().Extension<HomeLinks>().showDateView) show();
}

void HomeScene::OnSettingsClick() {
    if (UIManager* manager = UIManager::Instance(GetApp())) {
        manager->ShowView<SettingsView>(
            UIType::SettingView, [](SettingsView& view) { view.Open(true); }, true);
    }
}

void HomeScene::OnShopClick() {
    if (const auto& show = GetApp().Extension<HomeLinks>().showShopView) show();
}

void HomeScene::OnLeaderboardClick() {
    if (const auto& show = GetApp().Extension<HomeLinks>().showLeaderboard) show();
}

void HomeScene::OnCircleClick() {
    if (const auto& show = GetApp().Extension<HomeLinks>().showCircleView) show();
}

void HomeScene::GoGame(WoodConfig::GameType gameType) {
    if (!canClick) return;
    // Cleared before the delay starts, so a second call cannot queue another level load.
    canClick = false;
    if (ani) ani->Play(STATE_OUT);
    // The delay leaves time for the leaving animation. The game type is written just before the
    // load, so it stays unchanged if the scene is destroyed first and the call is cancelled.
    Invoke("GoGame", GO_GAME_DELAY, [this, gameType] {
        engine::App& app = GetApp();
        app.Extension<WoodConfig>().mGameType = gameType;
        GameSceneManager::LoadLevel(app, GAME_SCENE, 1, {0, 0, 0, 1});
    });
}

void HomeScene::Show() {
    GetNode()->SetActive(true);
}

// Sends coins to the gold icon and then pulses it GOLD_PULSES times, GOLD_PULSE_STEP apart. The
// gold is added at the first pulse, not when this is called, so UserData holds the old amount
// until then.
void HomeScene::AddGoldWithAni(int addGold, engine::Vec3 coinStartPos, engine::Text* goldShow) {
    engine::App& app = GetApp();
    if (goGoldIcon) {
        CoinAnimation::Play(app, CoinAnimation::TYPE_COIN, coinStartPos,
                            goGoldIcon->WorldPosition(), FLYING_COINS);
    }
    // goldShow belongs to the caller and may be destroyed before the first pulse. Its token is
    // checked then; an empty token counts as expired, so a null label stays null.
    std::weak_ptr<void> showLife =
        goldShow && goldShow->GetNode() ? goldShow->GetNode()->LifeToken() : std::weak_ptr<void>();
    for (int i = 0; i < GOLD_PULSES; ++i) {
        Invoke("AddGoldWithAni", GOLD_PULSE_START + i * GOLD_PULSE_STEP,
               [this, i, addGold, goldShow, showLife] {
                   PulseGoldIcon();
                   // Only the first pulse adds the gold; the later ones repeat just the sound and
                   // the icon's movement.
                   if (i == 0) AddGold(addGold, showLife.expired() ? nullptr : goldShow);
               });
    }
}

void HomeScene::PulseGoldIcon() {
    engine::App& app = GetApp();
    app.Extension<SoundSink>().PlaySound(AudioIndex::GetGold);
    if (!goGoldIcon) return;
    // The tween ends at imgGoldScale, so the completion handler sets the icon back to 1 for the
    // next pulse.
    const Float3 pulse = app.Extension<WoodConfig>().imgGoldScale;
    engine::Node* icon = goGoldIcon;
    app.Tweens()
        .Scale(icon, engine::Vec3{pulse.x, pulse.y, pulse.z}, GOLD_PULSE_SECONDS)
        ->SetEase(engine::Ease::InOutBack)
        .OnComplete([icon] {
            icon->localScale = {1, 1, 1};
        });
}

void HomeScene::AddGold(int addGold, engine::Text* goldShow) {
    engine::App& app = GetApp();
    UserData& data = app.Extension<UserData>();
    data.AddGold(addGold);
    // An earlier count is stopped first, or two tweens would write different numbers to the same
    // label.
    if (_goldTween) _goldTween->Kill();
    const int to = data.Gold();
    // Counting starts from the number on screen, so an interrupted count goes on without a jump.
    // If the label stands at 120 and the total is now 200 after adding 50, it runs from 120 to
    // 200; without a readable label it would start at 200 - 50 = 150.
    const int from = ParseShown(txtGold, to - addGold);
    // A new token is needed because the tween runs on after this call, and the label may go before
    // it ends.
    std::weak_ptr<void> showLife =
        goldShow && goldShow->GetNode() ? goldShow->GetNode()->LifeToken() : std::weak_ptr<void>();
    engine::Text* shown = txtGold;
    _goldTween = app.Tweens().Number(
        static_cast<float>(from), static_cast<float>(to), GOLD_COUNT_SECONDS,
        [shown, goldShow, showLife](float value) {
            // Rounded down to whole coins: 120.7 shows as "120".
            const std::string text = std::to_string(static_cast<long long>(std::floor(value)));
            if (shown) shown->text = text;
            if (goldShow && !showLife.expired()) goldShow->text = text;
        },
        txtGold ? txtGold->GetNode() : GetNode());
}

}  // namespace Tessaroo
