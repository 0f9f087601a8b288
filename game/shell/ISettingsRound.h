#pragma once

namespace Tessaroo {

// What the settings, rating, feedback and thank-you popups ask of the round
// controller. The round registers itself in the app's RoundLink while it lives.
class ISettingsRound {
public:
    virtual ~ISettingsRound() = default;

    // A fresh round in the same scene; the settings popup passes (true, true, true).
    virtual void ReplayGame(bool openDoor, bool isUpdateBlockWood, bool replay) = 0;
    // Plays the closing door over the board.
    virtual void CloseDoor() = 0;
    // Saves the unfinished round, as on focus loss.
    virtual void SaveGameInfo() = 0;
    // Leaves for the home screen: the scene change with its 1 s fade through black.
    virtual void LoadHome() = 0;
    // The round's current score.
    virtual int GetCurScore() const = 0;
    // Successful drops in this round (iStepThisRound).
    virtual int StepThisRound() const = 0;
    // The result popup of the game type, with the scores an automatic rating chain kept.
    virtual void ShowGameOverView(int curScore, int bestScore) = 0;
};

}  // namespace Tessaroo
