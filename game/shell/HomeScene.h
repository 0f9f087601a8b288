#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/board/WoodConfig.h"
#include "game/shell/HomeWideLayout.h"

namespace engine {
class Animator;
class App;
class Button;
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

// The home screen: the coin balance, the classic best, play and the doors to
// the popups. The app's one instance is Instance(app); a second one destroys
// its own object.
class HomeScene : public engine::Behaviour {
public:
    static constexpr const char* STATE_IN = "HomeUI_in";
    static constexpr const char* STATE_OUT = "HomeUI_out";
    static constexpr double GO_GAME_DELAY = 0.67;
    static constexpr double GOLD_PULSE_START = 1.2;
    static constexpr double GOLD_PULSE_STEP = 0.11;
    static constexpr int GOLD_PULSES = 5;
    static constexpr int FLYING_COINS = 4;
    static constexpr float GOLD_PULSE_SECONDS = 0.1f;
    static constexpr float GOLD_COUNT_SECONDS = 0.3f;
    static constexpr const char* BEST_PREFIX = "BEST: ";
    static constexpr const char* GAME_SCENE = "Game";

    // Scene wiring.
    engine::Animator* ani = nullptr;
    engine::Node* background = nullptr;
    engine::Node* goGoldIcon = nullptr;
    engine::Text* txtGold = nullptr;
    engine::Text* txtBestScore = nullptr;
    engine::Animator* aniBtnPlay = nullptr;
    engine::Button* btnChallenge = nullptr;
    engine::Button* btnSettings = nullptr;
    engine::Button* btnShop = nullptr;
    engine::Button* btnLeaderboard = nullptr;
    engine::Button* btnCircle = nullptr;
    engine::Button* btnAchieve = nullptr;

    // False from the moment play starts the way to the round.
    bool canClick = true;

    HomeScene();

    static HomeScene* Instance(engine::App& app);

    void GoGame(WoodConfig::GameType gameType);
    void AddGoldWithAni(int addGold, engine::Vec3 coinStartPos, engine::Text* goldShow = nullptr);
    void AddGold(int addGold, engine::Text* goldShow = nullptr);
    void Show();
    // The quit popup, on top of any other.
    void OpenQuitView();

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void BindButtons();
    void OnButton(void (HomeScene::*action)());
    void OnPlayClick();
    void OnAchieveClick();
    void OnChallengeClick();
    void OnSettingsClick();
    void OnShopClick();
    void OnLeaderboardClick();
    void OnCircleClick();
    void PulseGoldIcon();
    void RefreshTexts();
    void EnableLinkedButtons();
    void FitScreen();

    engine::TweenPtr _goldTween;
    int _adLoadedHandler = 0;
    int _fittedWidth = 0;
    HomeWideLayout _wideLayout;
    int _fittedHeight = 0;
    bool _registered = false;
};

}  // namespace Tessaroo
