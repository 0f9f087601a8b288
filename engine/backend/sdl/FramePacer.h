#pragma once

#include <limits>

namespace engine {

// Real-time frame timing for the window: a cap on the frame rate where vsync
// does not hold it, a clamped clock step so a stall does not jump the game
// ahead, and idling: after a few frames that changed nothing on screen and
// brought no input, while the app has nothing for the next frame, the loop
// sleeps in the event wait until the app's next moment (a delayed call, a
// tween's delay ending) or, with nothing pending, until an event. Times are
// seconds from any fixed start.
class FramePacer {
public:
    static constexpr double TARGET_FRAME_SECONDS = 1.0 / 60;
    static constexpr double MAX_STEP_SECONDS = 0.1;
    // Frames a change or an input is given to settle (what one frame starts,
    // the next may show) before the loop sleeps.
    static constexpr int QUIET_FRAMES_BEFORE_IDLE = 3;
    static constexpr double FOREVER = std::numeric_limits<double>::infinity();

    // What the app has pending as the last frame left it (App::QuietFor:
    // seconds of game time, 0 for the next frame, FOREVER for nothing).
    void Plan(double quietFor);
    // How long to wait before the next frame: while idle, until the app's
    // next moment (FOREVER: until an event); otherwise the rest of the frame
    // the cap allows. 0 when late.
    double WaitBefore(double now) const;
    bool Idle() const;

    // Starts a frame; answers the clock step: the real time since the last
    // frame began, at most MAX_STEP_SECONDS (a first frame takes one target
    // frame). A sleep planned until the app's next moment may step as far as
    // that moment, so the moment comes on time; a longer stall still does not.
    double BeginFrame(double now);
    // Ends it: whether its picture differed from the one on screen, and whether input arrived.
    void EndFrame(bool pictureChanged, bool inputArrived);
    // Something outside the frames (an expose, a resize) needs drawing soon.
    void Wake() { _quietFrames = 0; }

private:
    double _lastBegin = 0;
    bool _begun = false;
    int _quietFrames = 0;
    double _quietFor = 0;
    double _longestStep = MAX_STEP_SECONDS;
};

}  // namespace engine
