#pragma once

namespace Tessaroo {

// What the tutorial driver asks of the round controller.
class IGuideRound {
public:
    virtual ~IGuideRound() = default;

    // Rebuilds the board from the current source (the loaded step's board
    // while the tutorial is pending), shows the step's hint cells and
    // rebuilds the tray.
    virtual void LoadBoardAndBlockByGuide() = 0;
};

}  // namespace Tessaroo
