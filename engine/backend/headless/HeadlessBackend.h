#pragma once

#include <filesystem>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/render/DrawList.h"

namespace engine {

// No window: a fixed virtual time step, input only from what the caller
// queues, and the presented draw list kept for inspection.
class HeadlessBackend : public Backend {
public:
    static constexpr double DEFAULT_STEP = 1.0 / 60;

    explicit HeadlessBackend(double stepSeconds = DEFAULT_STEP);

    bool Pump(App& app) override;
    double NextStep(App& app) override;
    void Present(App& app) override;
    bool Draws() const override { return false; }
    bool SaveScreenshot(App& app, const std::filesystem::path& file) override;

    void RequestQuit() { _quit = true; }
    // From now on a SIGTERM sent to the process ends the run as closing the
    // window does: the app loses focus (the game saves itself) and Pump
    // answers false, so the program flushes and exits normally. The signal is
    // blocked on the calling thread (call it before other threads start) and
    // taken at the next Pump.
    void StopOnTermSignal();
    bool QuitRequested() const { return _quit; }
    double Step() const { return _step; }
    int PresentedFrames() const { return _presentedFrames; }
    // A copy of the last presented list; its texts point into live components.
    const DrawList& LastPresented() const { return _presented; }

    // Pump, frame and present, n times or until a quit is requested.
    void RunFrames(App& app, int frames);
    // Whole frames covering the time; a hair of tolerance keeps 1.2 s at 1/60 s to 72 frames.
    int FramesFor(double seconds) const;
    void Advance(App& app, double seconds);

    // From now on each presented frame mixes its share of the app's audio, as a
    // device would, so a run can be checked for clipping (AudioPool::Stats).
    void MixAudio(App& app, int sampleRate = 44100);

private:
    double _step;
    bool _quit = false;
    bool _watchTermSignal = false;
    int _presentedFrames = 0;
    DrawList _presented;
    int _mixRate = 0;
    double _mixOwed = 0;  // frames of audio not yet mixed
    std::vector<float> _mixBuffer;
};

}  // namespace engine
