#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
}

namespace Tessaroo {

class IDoorRound;

// Sits beside the door's animator and answers the events its clips fire:
// "PlayAudioDoor" while the door starts moving, "ShowTouchBlocks" once it
// is open, "AfterCloseDoor" once it is shut. The settings button stays off
// while the door moves.
class DoorAni : public engine::Behaviour {
public:
    static constexpr const char* STATE_OPEN = "DoorOpen";
    static constexpr const char* STATE_CLOSE = "DoorClose";
    static constexpr const char* BOARD_STATE_OPEN = "ZheZhaoMen_Open";
    static constexpr const char* BOARD_STATE_CLOSE = "ZheZhaoMen_Close";

    engine::Button* btnSettings = nullptr;  // scene wiring

    DoorAni();

    // The controller it reports to; not owned. Without one the events only
    // switch the button and play the sound.
    void SetRound(IDoorRound* round) { _round = round; }

    void PlayAudioDoor();
    void ShowTouchBlocks();
    void AfterCloseDoor();

    void DescribeFields(engine::FieldSet& fields) override;

private:
    void SetSettingsEnabled(bool enabled);

    IDoorRound* _round = nullptr;
};

}  // namespace Tessaroo
