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
    // A challenge score reached the goal; the celebration is due
    // `celebrateAt` seconds from now.
    virtual void PlayChallengeSuccessAni(float celebrateAt) = 0;
    // The round's best-score text, which follows a beaten best; may be null.
    virtual engine::Text* BestScoreText() = 0;
    // The active score counter's node (where tutorial praise flies to); may be null.
    virtual engine::Node* ActiveScoreNode() = 0;
    // The points task of the in-round task panel.
    virtual void AddPointProgress(int score) = 0;
};

}  // namespace Tessaroo
