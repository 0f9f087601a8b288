/*
 * Runs a timed shake: enabling copies the settings into running values, updates spend the time and
 * move the viewport at the chosen rate, and disabling restores it.
 */
#include "game/round/ShakeCamera.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/resources/FieldSet.h"

namespace Tessaroo {

void ShakeCamera::DescribeFields(engine::FieldSet& fields) {
    fields.Field("shakeLevel", shakeLevel);
    fields.Field("setShakeTime", setShakeTime);
    fields.Field("shakeFps", shakeFps);
}

void ShakeCamera::OnEnable() {
    isshakeCamera = true;
    // Already more than 1 / 45 s, so at the default rate the first update moves the viewport.
    frameTime = START_FRAME_TIME;
    shakeDelta = SHAKE_DELTA;
    fps = shakeFps;
    shakeTime = setShakeTime;
    selfCamera = GetNode()->GetComponent<engine::Camera>();
    GetApp().RequestFrame();
}

void ShakeCamera::Update(float deltaTime) {
    if (!isshakeCamera || shakeTime <= 0) return;
    shakeTime -= deltaTime;
    if (shakeTime <= 0) {
        SetEnabled(false);
        return;
    }
    frameTime += deltaTime;
    // At 60 updates a second and a rate of 45, 0.0167 is too short and 0.0333 is enough: every
    // second update nudges.
    if (fps <= 0 || frameTime <= 1.0f / fps) return;
    frameTime = 0;
    if (!selfCamera) return;
    engine::Random& random = GetApp().GetRandom();
    // With a level of 3 and a random value of 0.5, this is 0.005 * (1.5 - 1) = 0.0025.
    const float x = shakeDelta * (shakeLevel * random.Value() - 1);
    const float y = shakeDelta * (shakeLevel * random.Value() - 1);
    selfCamera->viewport = {x, y, 1, 1};
}

void ShakeCamera::OnDisable() {
    if (selfCamera) selfCamera->viewport = {0, 0, 1, 1};
    isshakeCamera = false;
}

}  // namespace Tessaroo
