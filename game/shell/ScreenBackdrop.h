#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Tessaroo {

// A backdrop that covers the whole window whatever its shape: its node is
// sized to what the camera drawing it shows, again whenever that changes.
class ScreenBackdrop : public engine::Behaviour {
protected:
    void Update(float deltaTime) override;

private:
    engine::Vec2 _covered{0, 0};
};

}  // namespace Tessaroo
