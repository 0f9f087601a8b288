#pragma once

#include "game/round/ScoreCountUp.h"
#include "game/shell/BaseView.h"

namespace engine {
class Animator;
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

// The classic result: the score counts up after the panel comes in, a new
// best shows its titles and medals, and closing leads to the home screen.
// Its buttons work only between the end of the entry and the exit.
class GameOverView : public BaseView {
public:
    static constexpr float BACKGROUND_ALPHA = 0.7f;
    static constexpr float BACKGROUND_IN_SECONDS = 1.5f;
    static constexpr float BACKGROUND_OUT_SECONDS = 1.0f;
    static constexpr int LEADERBOARD_FROM = 2;
    static constexpr const char* STATE_IN = "GameIn";
    static constexpr const char* STATE_OUT = "GamePanel_Out";
    static constexpr const char* STATE_NEW_RECORD = "GamePanel_NewReord";

    // Scene wiring.
    engine::Text* curScoreText = nullptr;
    engine::Node* bestTitle1 = nullptr;
    engine::Node* bestTitle2 = nullptr;
    engine::Node* bestMedals = nullptr;
    engine::Text* bestScoreText = nullptr;
    engine::Node* background = nullptr;  // the dimming picture behind the panel
    // When true, closing stays in the scene; nothing sets it.
    bool showDate = false;

    GameOverView();

    void ShowSelf(int curScore, int bestScore, int bestScoreToday = 0);
    void AfterPanelIn();
    void AfterPanelOut();
    void OnBtnPlay();
    void OnBtnRank();
    void OnBtnRate();
    void Close() override;

    bool CanClose() const { return _canClose; }
    bool IsNewBest() const { return _bestScore > 0 && _curScore > _bestScore; }

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Awake() override;

private:
    void FadeBackground(float alpha, float seconds);

    int _curScore = 0;
    int _bestScore = 0;
    engine::Animator* _ani = nullptr;
    bool _canClose = false;
    ScoreCountUp _scoreTweener;
};

}  // namespace Tessaroo
