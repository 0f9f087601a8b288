#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
}

namespace Tessaroo {

// Answers the game scene's opening animation: the settings button is off
// while it plays, and its end opens the door.
class TopPanel : public engine::Behaviour {
public:
    engine::Button* btnSettings = nullptr;  // scene wiring

    TopPanel();

    void AniStart();
    void OpenDoor();

    void DescribeFields(engine::FieldSet& fields) override;
};

}  // namespace Tessaroo
