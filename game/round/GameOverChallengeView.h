#pragma once

#include "game/round/ScoreCountUp.h"
#include "game/shell/BaseView.h"

namespace engine {
class Animator;
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

class ImageSwitcher;

// The challenge result: a won day pays its coins after the entry and leads
// home; a lost day's play button tries the same day again in this scene.
class GameOverChallengeView : public BaseView {
public:
    static constexpr float BACKGROUND_ALPHA = 0.7f;
    static constexpr float BACKGROUND_IN_SECONDS = 1.5f;
    static constexpr float BACKGROUND_OUT_SECONDS = 1.0f;
    static constexpr const char* STATE_IN = "GameIn";
    static constexpr const char* STATE_OUT = "GamePanel_Out";

    // Scene wiring.
    engine::Node* goSuccess = nullptr;
    engine::Node* goFailure = nullptr;
    ImageSwitcher* csTitle = nullptr;
    ImageSwitcher* csButton = nullptr;
    engine::Text* txtSuccessScore = nullptr;
    engine::Text* txtFailureScore = nullptr;
    engine::Text* txtNeedScore = nullptr;
    engine::Node* background = nullptr;
    // The calendar and trophy buttons; off until those screens exist.
    engine::Node* btnCalendar = nullptr;
    engine::Node* btnTrophy = nullptr;

    GameOverChallengeView();

    void ShowSelf(int curScore);
    void AfterPanelIn();
    void AfterPanelOut();
    void OnBtnPlay();
    void Close() override;

    bool CanClose() const { return _canClose; }
    bool IsReplay() const { return isReplay; }
    bool IsWon() const;

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Awake() override;

private:
    void FadeBackground(float alpha, float seconds);

    int _curScore = 0;
    engine::Animator* _ani = nullptr;
    bool _canClose = false;
    bool _rewarded = false;
    bool isReplay = false;
    ScoreCountUp _scoreTweener;
};

}  // namespace Tessaroo
