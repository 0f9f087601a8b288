#pragma once

namespace Tessaroo {

// What the door's animation events ask of the round controller.
class IDoorRound {
public:
    virtual ~IDoorRound() = default;

    // The door has opened: the round fills the tray and goes on.
    virtual void ShowTouchBlocks() = 0;
    // The door has shut over the board.
    virtual void AfterCloseDoor() = 0;
};

}  // namespace Tessaroo
