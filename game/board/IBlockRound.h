#pragma once

namespace Tessaroo {

class WoodBlock;

// What a piece asks of the round it belongs to. The round controller
// implements it; tests and tools give a small fake.
class IBlockRound {
public:
    virtual ~IBlockRound() = default;

    // A type drawn by the dealer for a piece built with type -1.
    virtual int GetRandomBlock() = 0;
    virtual void PreShow(int index, bool showHint) = 0;
    virtual void DropBlock(int index) = 0;
    // True refuses the touch: the round is over.
    virtual bool checkGameOver() = 0;
    // The hold box's height on screen, pixels from the bottom edge.
    virtual float GetTempBoxScreenY() const = 0;
    virtual void PreShowTempBox(int index) = 0;
    virtual void ShowRotateTip() = 0;
    virtual void CheckShowTempBoxTip() = 0;
    virtual void OnDropSuc(float delay) = 0;
    virtual void PauseGuideFinger() = 0;
    virtual void ResumeGuideFinger() = 0;
    // A celebration is playing: pieces cannot be picked up.
    virtual bool IsPlayChallengeAni() const = 0;
    // The round's pieces: 0 to 2 the tray, 3 the hold box; nullptr when missing.
    virtual WoodBlock* GetBlock(int index) = 0;
    // The tutorial's current step number (0 when no tutorial runs), and its end.
    virtual int GuideStep() const = 0;
    virtual void FinishGuide() = 0;
};

}  // namespace Tessaroo
