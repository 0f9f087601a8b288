/*
 * Runs the frame loop without a window, on virtual time: each frame advances the clock by the same
 * fixed step. A frame is Pump, App::Frame, then Present, which keeps a copy of the draw list and
 * can also mix the audio that one step covers. Callers ask for a number of frames or for seconds,
 * which are rounded up to frames.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include <pthread.h>
#include <signal.h>

#include <cmath>
#include <ctime>
#include <limits>

#include "engine/audio/AudioPool.h"
#include "engine/core/App.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
constexpr double FRAME_TOLERANCE = 1e-6;  // in frames: absorbs the rounding of seconds / step
constexpr std::size_t RESERVED_ITEMS = 4096;
constexpr std::size_t RESERVED_CAMERAS = 16;
constexpr int MIX_CHANNELS = 2;
}  // namespace

// A step that is zero, negative or not finite gives way to the default, so FramesFor can divide by
// it.
HeadlessBackend::HeadlessBackend(double stepSeconds)
    : _step(std::isfinite(stepSeconds) && stepSeconds > 0 ? stepSeconds : DEFAULT_STEP) {
    _presented.items.reserve(RESERVED_ITEMS);
    _presented.cameras.reserve(RESERVED_CAMERAS);
}

// Threads started later inherit the mask, so this belongs before them: a thread that leaves
// SIGTERM unblocked could take it and end the process.
void HeadlessBackend::StopOnTermSignal() {
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    // Blocked, the signal waits as pending until Pump takes it: no handler,
    // nothing shared with one.
    pthread_sigmask(SIG_BLOCK, &term, nullptr);
    _watchTermSignal = true;
}

bool HeadlessBackend::Pump(App& app) {
    if (_watchTermSignal && !_quit) {
        sigset_t pending;
        sigemptyset(&pending);
        if (sigpending(&pending) == 0 && sigismember(&pending, SIGTERM) == 1) {
            sigset_t term;
            sigemptyset(&term);
            sigaddset(&term, SIGTERM);
            const timespec now{0, 0};
            // Takes the pending signal off the queue; the zero timeout keeps this from waiting.
            sigtimedwait(&term, nullptr, &now);
            _quit = true;
            app.RequestQuit();
            if (app.HasFocus()) app.NotifyFocus(false);
        }
    }
    return !_quit;
}

double HeadlessBackend::NextStep(App&) {
    return _step;
}

void HeadlessBackend::Present(App& app) {
    // Copy-assignment reuses the kept capacity, so presenting does not allocate.
    _presented = app.LastDrawList();
    ++_presentedFrames;
    if (_mixRate > 0) {
        // The fraction of a sample frame carries over, so the mix keeps pace with the clock: 0.125
        // s at 44100 Hz owes 5512.5, mixed as 5512 and then 5513.
        _mixOwed += _step * _mixRate;
        const int frames = static_cast<int>(_mixOwed);
        _mixOwed -= frames;
        _mixBuffer.resize(static_cast<std::size_t>(frames) * MIX_CHANNELS);
        app.Audio().Mix(_mixBuffer.data(), frames, _mixRate, MIX_CHANNELS);
    }
}

void HeadlessBackend::MixAudio(App& app, int sampleRate) {
    _mixRate = sampleRate > 0 ? sampleRate : 0;
    // With device mixing on, the pool's Update leaves positions alone, so Present's Mix is what
    // advances them.
    app.Audio().SetDeviceMixing(_mixRate > 0);
}

bool HeadlessBackend::SaveScreenshot(App&, const std::filesystem::path&) {
    return false;
}

void HeadlessBackend::RunFrames(App& app, int frames) {
    for (int i = 0; i < frames && Pump(app); ++i) {
        app.Frame(NextStep(app));
        Present(app);
    }
}

int HeadlessBackend::FramesFor(double seconds) const {
    // Written this way round so that NaN also gives no frames.
    if (!(seconds > 0)) return 0;
    // A quotient of 3.0000000001 gives 3 frames, not 4, while 3.2 gives 4.
    const double frames = std::ceil(seconds / _step - FRAME_TOLERANCE);
    return frames >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                     : static_cast<int>(frames);
}

void HeadlessBackend::Advance(App& app, double seconds) {
    RunFrames(app, FramesFor(seconds));
}

}  // namespace engine
