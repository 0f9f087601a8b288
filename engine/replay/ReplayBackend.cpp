/*
 * Feeds a recording to the app through the Backend calls: Pump queues the next frame's input,
 * NextStep gives its step, Present shows it and, when paced, waits. The app clock's frame count
 * picks the frame: count + 1 before a frame runs, count itself in Present. With three frames
 * recorded and a count of 2, frame 3 at index 2 is next; at 3, Pump returns false.
 */
#include "engine/replay/ReplayBackend.h"

#include <thread>

#include "engine/core/App.h"
#include "engine/input/InputRouter.h"

namespace engine {

// Both references are kept, so the inner backend and the recording must outlive this object.
ReplayBackend::ReplayBackend(Backend& inner, const Recording& recording, bool paced)
    : _inner(inner), _recording(recording), _paced(paced) {}

bool ReplayBackend::QueueNextFrame(App& app) {
    const std::uint64_t next = app.GetClock().FrameCount() + 1;
    if (next > _recording.frames.size()) return false;
    // A second call before the count moves must not deliver the same input twice.
    if (_queued == next) return true;
    _queued = next;
    using Kind = RecordedInput::Kind;
    for (const RecordedInput& in : _recording.frames[next - 1].inputs) {
        const Vec2 at{in.x, in.y};
        switch (in.kind) {
            case Kind::Down:
                app.Input().PointerDown(in.pointer, at);
                break;
            case Kind::Move:
                app.Input().PointerMove(in.pointer, at);
                break;
            case Kind::Up:
                app.Input().PointerUp(in.pointer, at);
                break;
            case Kind::Back:
                app.Input().BackKey();
                break;
            case Kind::Focus:
                app.Input().Focus(in.focus);
                break;
            case Kind::Size:
                app.SetScreenSize(in.width, in.height);
                break;
        }
    }
    return true;
}

bool ReplayBackend::Pump(App& app) {
    // The inner backend can end the run early; then no input is queued.
    if (!_inner.Pump(app)) return false;
    return QueueNextFrame(app);
}

double ReplayBackend::NextStep(App& app) {
    const std::uint64_t next = app.GetClock().FrameCount() + 1;
    if (next > _recording.frames.size()) return 0;
    return _recording.frames[next - 1].step;
}

void ReplayBackend::Present(App& app) {
    _inner.Present(app);
    if (!_paced) return;
    const auto now = std::chrono::steady_clock::now();
    if (!_startedAt) _startedAt = now;
    const std::uint64_t frame = app.GetClock().FrameCount();
    if (frame >= 1 && frame <= _recording.frames.size()) {
        _playedSeconds += _recording.frames[frame - 1].step;
    }
    // Deadlines count from the first Present, not from the previous frame, so small delays do not
    // add up; a late frame has its deadline behind it and does not wait.
    std::this_thread::sleep_until(*_startedAt +
                                  std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::duration<double>(_playedSeconds)));
}

}  // namespace engine
