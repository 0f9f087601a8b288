#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

namespace Tessaroo {

class IScoreRound;

// The round's score counter, on the node of the score text. The score is
// _targetScore; the text only counts up towards it. Adding points also feeds
// the points task and starts the new-best or goal celebration at the moment
// the count-up is meant to land.
class IncreaseScore : public engine::Behaviour {
public:
    static constexpr int SMALL_SCORE = 30;          // at most this counts up quickly
    static constexpr float SHORT_COUNT_UP = 0.3f;   // seconds
    static constexpr float LONG_COUNT_UP = 1.0f;    // seconds
    static constexpr double SHORT_CELEBRATE = 0.5;  // seconds after a small addition
    static constexpr double LONG_CELEBRATE = 1.0;   // seconds after a large one
    static constexpr const char* CELEBRATE_CALL = "PlayNewRecord";

    // The controller it reports to; not owned. Without one it only counts.
    void SetRound(IScoreRound* round) { _round = round; }

    // A fresh round: 0 in a challenge, the resumed classic score otherwise.
    void InitScore();
    void AddScore(int score);
    int GetCurScore() const { return _targetScore; }

    // The best as it was at the last InitScore.
    int BestScore() const { return _bestScore; }
    bool IsCounting() const;

protected:
    void Awake() override;

private:
    engine::Text* ScoreText();
    int ShownScore();
    void ShowCount(float value);
    void StopCountUp();

    engine::Text* _scoreTxt = nullptr;
    IScoreRound* _round = nullptr;
    int _targetScore = 0;
    int _bestScore = 0;
    engine::TweenPtr _scoreTweener;
};

}  // namespace Tessaroo
