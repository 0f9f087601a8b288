/*
 * Streams a session to a file as JSON lines. The constructor writes the header and the starting
 * screen size, then attaches itself to the app, whose calls to OnInput and OnFrame append the
 * rest. Finish writes the end line and detaches; destroying the recorder without it leaves a file
 * with no end line.
 */
#include "engine/replay/Recorder.h"

#include <stdexcept>

#include "engine/core/App.h"

namespace engine {

Recorder::Recorder(App& app, const std::filesystem::path& file, const nlohmann::json& header)
    : _app(app) {
    _file.open(file, std::ios::binary | std::ios::trunc);
    if (!_file) throw std::runtime_error("cannot write the recording " + file.string());
    Write(Recording::HeaderLine(header));
    // The screen the session starts with; later changes come as they happen.
    RecordedInput size;
    size.kind = RecordedInput::Kind::Size;
    size.width = app.ScreenWidth();
    size.height = app.ScreenHeight();
    OnInput(size);
    _file.flush();
    // Last, because a throw above skips the destructor and would leave the app with a dangling
    // pointer.
    _app.SetRecorder(this);
}

Recorder::~Recorder() {
    if (_app.ActiveRecorder() == this) _app.SetRecorder(nullptr);
}

void Recorder::Write(const nlohmann::json& line) {
    _file << line.dump() << '\n';
}

void Recorder::OnInput(const RecordedInput& input) {
    if (_finished) return;
    // The count does not include the coming frame yet: at 0, before the first frame, input is
    // tagged 1.
    Write(Recording::InputLine(_app.GetClock().FrameCount() + 1, input));
}

void Recorder::OnFrame(std::uint64_t frame, double step) {
    if (_finished) return;
    // A line is written only when the step changes: 0.02, 0.02, 0.03 from frame 1 on give lines
    // for frames 1 and 3.
    if (!_step || *_step != step) {
        Write(Recording::StepLine(frame, step));
        _step = step;
    }
    // The previous frame's lines are out before this one runs, should it crash.
    _file.flush();
}

void Recorder::Finish(const RecordingEnd& end) {
    if (_finished) return;
    Write(Recording::EndLine(end));
    _file.flush();
    _finished = true;
    _app.SetRecorder(nullptr);
}

}  // namespace engine
