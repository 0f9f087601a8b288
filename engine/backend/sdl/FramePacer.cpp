#include "engine/backend/sdl/FramePacer.h"

#include <algorithm>

namespace engine {

double FramePacer::WaitBefore(double now) const {
    if (!_begun) return 0;
    const double period = Idle() ? IDLE_WAKE_SECONDS : TARGET_FRAME_SECONDS;
    return std::max(0.0, _lastBegin + period - now);
}

double FramePacer::BeginFrame(double now) {
    const double step =
        _begun ? std::clamp(now - _lastBegin, 0.0, MAX_STEP_SECONDS) : TARGET_FRAME_SECONDS;
    _lastBegin = now;
    _begun = true;
    return step;
}

void FramePacer::EndFrame(bool pictureChanged, bool inputArrived) {
    if (pictureChanged || inputArrived) {
        _quietFrames = 0;
    } else if (_quietFrames < QUIET_FRAMES_BEFORE_IDLE) {
        ++_quietFrames;
    }
}

}  // namespace engine
