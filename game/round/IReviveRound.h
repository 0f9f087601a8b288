#pragma once

#include "engine/core/Math.h"

namespace Tessaroo {

// What the end-of-round popups and the reward popups ask of the round
// controller. The round implements it and hangs itself on the app's
// ReviveLink while it lives; tests give a small fake.
class IReviveRound {
public:
    virtual ~IReviveRound() = default;

    // A watched video revives with fresh pieces of the first type.
    virtual void Revive() = 0;
    // The other revive popup: clears `rows` middle rows first, then deals
    // pieces that fit the emptied board.
    virtual void ClearBlocksByRow(int rows) = 0;
    virtual void ReviveNew(int rows) = 0;
    // The offer was declined or the video failed: the round ends for good.
    virtual void RealOver() = 0;
    // A fresh round in this scene (a lost challenge tried again).
    virtual void ReplayGame(bool openDoor, bool isUpdateBlockWood, bool replay) = 0;
    // Coins fly from a world position to the coin counter, then count.
    virtual void AddGoldWithAni(int addGold, engine::Vec3 coinStartPos) = 0;
    // The classic result's leaderboard button (origin 2).
    virtual void ShowLeaderboard(int from) = 0;
    // The classic result's rate button: the rating popup in its manual form.
    virtual void ShowRateView(int curScore, int bestScore) = 0;
    // The top panel's opening animation reaches the door.
    virtual void OpenDoor() = 0;
    // The calendar has shown a won day's new crown: the challenge result follows.
    virtual void ShowChallengeResult() {}
};

}  // namespace Tessaroo
