#pragma once

#include "game/board/WoodConfig.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

// What the score counter and the praise ask of the round controller. The
// round implements it; tests give a small fake.
class IScoreRound {
public:
    virtual ~IScoreRound() = default;

    virtual WoodConfig::GameType GetGameType() const = 0;
    // The scripted first round is running.
    virtual bool NeedShowGuide() const = 0;
    // The running classic score has not reached the best yet in this round.
    virtual bool NeedShowRecordBest() const = 0;
    virtual void SetGotBest() = 0;
    virtual void PlayNewRecordAni() = 0;
    // The goal of a challenge: pieces, the rotate button and the settings
    // popup are held while it is set.
    virtual void SetPlayChallengeAni(bool playing) = 0;
    // The goal celebration ("NiceWork"), due some time after the goal.
    virtual void PlayChallengeSuccessAni() = 0;
    // The door shuts over a won challenge.
    virtual void CloseDoor() = 0;
    // The result of a won challenge (with its interstitial).
    virtual void ShowChallengeResult() = 0;
    // The crown that flies into the calendar after a day's first win; may be null.
    virtual engine::Node* ChallengeCrown() = 0;
    // The round's best-score text, which follows a beaten best; may be null.
    virtual engine::Text* BestScoreText() = 0;
    // The active score counter's node (where tutorial praise flies to); may be null.
    virtual engine::Node* ActiveScoreNode() = 0;
    // The points task of the in-round task panel.
    virtual void AddPointProgress(int score) = 0;
};

}  // namespace Tessaroo
