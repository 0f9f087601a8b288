#include "engine/backend/sdl/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FramePacer::Plan(double quietFor) {
    _quietFor = std::max(0.0, quietFor);
    // Only a sleep towards a known moment may step further than a stall would.
    _longestStep =
        Idle() && std::isfinite(_quietFor) ? _quietFor + MAX_STEP_SECONDS : MAX_STEP_SECONDS;
}

bool FramePacer::Idle() const {
    // Less than a frame away is the next frame.
    return _quietFrames >= QUIET_FRAMES_BEFORE_IDLE && _quietFor >= TARGET_FRAME_SECONDS;
}

double FramePacer::WaitBefore(double now) const {
    if (!_begun) return 0;
    if (!Idle()) return std::max(0.0, _lastBegin + TARGET_FRAME_SECONDS - now);
    if (!std::isfinite(_quietFor)) return FOREVER;
    return std::max(0.0, _lastBegin + _quietFor - now);
}

double FramePacer::BeginFrame(double now) {
    const double step =
        _begun ? std::clamp(now - _lastBegin, 0.0, _longestStep) : TARGET_FRAME_SECONDS;
    _lastBegin = now;
    _begun = true;
    _longestStep = MAX_STEP_SECONDS;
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
