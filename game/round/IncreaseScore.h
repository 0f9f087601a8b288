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
    static constexpr const char* CHALLENGE_CELEBRATE_CALL = "PlayChallengeSuccess";
    static constexpr const char* CHALLENGE_CLOSE_CALL = "CloseChallenge";
    static constexpr double CHALLENGE_CLOSE_AFTER = 2.0;  // seconds after the celebration
    static constexpr float CROWN_MASK_ALPHA = 0.8f;
    static constexpr float CROWN_MASK_TIME = 0.3f;

    // The controller it reports to; not owned. Without one it only counts.
    void SetRound(IScoreRound* round) { _round = round; }

    // A fresh round: 0 in a challenge, the resumed classic score otherwise.
    void InitScore();
    void AddScore(int score);
    int GetCurScore() const { return _targetScore; }
    // Puts the round at a score, shown at once (a scenario's set-up).
    void SetCurScore(int score);

    // A won challenge day: true when its crown is new (the month record
    // then waits for the calendar's crown flight to be written).
    bool SaveChallengeData();
    // The calendar opens in its crown-collection mode over the darkened round.
    void ShowDateCrownAni();
    void ShowChallengeResult();
    // The goal of this round's challenge has been reached.
    bool ChallengeGoalReached() const { return _goalReached; }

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
    void ReachChallengeGoal(double celebrateAt);
    void CloseChallenge();

    engine::Text* _scoreTxt = nullptr;
    IScoreRound* _round = nullptr;
    int _targetScore = 0;
    int _bestScore = 0;
    bool _goalReached = false;
    engine::TweenPtr _scoreTweener;
};

}  // namespace Tessaroo
