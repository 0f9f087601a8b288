#pragma once

namespace engine {

// Real-time frame timing for the window: a cap on the frame rate where vsync
// does not hold it, a clamped clock step so a stall does not jump the game
// ahead, and idling: after a run of frames that changed nothing on screen and
// brought no input, the loop waits for events instead of spinning. Times are
// seconds from any fixed start.
class FramePacer {
public:
    static constexpr double TARGET_FRAME_SECONDS = 1.0 / 60;
    static constexpr double MAX_STEP_SECONDS = 0.1;
    // While idle, frames still run this often so timers and delayed calls fire.
    static constexpr double IDLE_WAKE_SECONDS = 0.05;
    static constexpr int QUIET_FRAMES_BEFORE_IDLE = 10;

    // How long to wait before the next frame: while idle, the longest wait
    // for an event; otherwise the rest of the frame the cap allows. 0 when late.
    double WaitBefore(double now) const;
    bool Idle() const { return _quietFrames >= QUIET_FRAMES_BEFORE_IDLE; }

    // Starts a frame; answers the clock step: the real time since the last
    // frame began, at most MAX_STEP_SECONDS (a first frame takes one target frame).
    double BeginFrame(double now);
    // Ends it: whether its picture differed from the one on screen, and whether input arrived.
    void EndFrame(bool pictureChanged, bool inputArrived);
    // Something outside the frames (an expose, a resize) needs drawing soon.
    void Wake() { _quietFrames = 0; }

private:
    double _lastBegin = 0;
    bool _begun = false;
    int _quietFrames = 0;
};

}  // namespace engine
