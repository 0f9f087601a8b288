#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/backend/Backend.h"
#include "engine/replay/Recording.h"

namespace engine {

// Plays a recording through another backend: each frame gets the recorded
// step and, before it, the recorded input; the inner backend only shows the
// frames (its own input must be off, as a scripted window's is). The run
// ends after the last recorded frame. With `paced`, frames wait for their
// recorded time so a person can watch.
class ReplayBackend : public Backend {
public:
    ReplayBackend(Backend& inner, const Recording& recording, bool paced);

    bool Pump(App& app) override;
    double NextStep(App& app) override;
    void Present(App& app) override;
    bool Draws() const override { return _inner.Draws(); }
    bool SaveScreenshot(App& app, const std::filesystem::path& file) override {
        return _inner.SaveScreenshot(app, file);
    }

    // Delivers the recorded input of the next frame, once; false after the last frame.
    bool QueueNextFrame(App& app);
    std::uint64_t FrameCount() const { return _recording.frames.size(); }

private:
    Backend& _inner;
    const Recording& _recording;
    bool _paced;
    std::uint64_t _queued = 0;  // the last frame whose input went in
    double _playedSeconds = 0;
    std::optional<std::chrono::steady_clock::time_point> _startedAt;
};

}  // namespace engine
