#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Camera;
}

namespace Tessaroo {

// Shakes its node's camera for a moment each time it is enabled, by
// nudging the viewport a few dozen times a second, then turns itself off
// and puts the viewport back.
class ShakeCamera : public engine::Behaviour {
public:
    // Settings the scene may change.
    float shakeLevel = 3;
    float setShakeTime = 0.5f;
    float shakeFps = 45;

    // Running values.
    float shakeDelta = 0.005f;
    float shakeTime = 0;
    float frameTime = 0;
    float fps = 45;
    bool isshakeCamera = false;
    engine::Camera* selfCamera = nullptr;

    static constexpr float START_FRAME_TIME = 0.03f;
    static constexpr float SHAKE_DELTA = 0.005f;

    void DescribeFields(engine::FieldSet& fields) override;

    bool NeedsFrames() const override { return isshakeCamera && shakeTime > 0; }

protected:
    void OnEnable() override;
    void Update(float deltaTime) override;
    void OnDisable() override;
};

}  // namespace Tessaroo
