#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/replay/Recording.h"

namespace engine {

class App;

// Writes a Recording of the app's session as it happens: the header at once,
// then every input the app's input router and screen receive and every
// frame's step, a line at a time and flushed each frame, so a session that
// crashes leaves the file up to its last frame. One recorder per app, for
// as long as it lives.
class Recorder {
public:
    // Throws std::runtime_error naming the file when it cannot be written.
    Recorder(App& app, const std::filesystem::path& file, const nlohmann::json& header);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // What the app calls: an input queued now is delivered by the next frame.
    void OnInput(const RecordedInput& input);
    // The start of frame `frame`, advancing `step` seconds.
    void OnFrame(std::uint64_t frame, double step);
    // The session ended in order: the end line, then nothing more is written.
    void Finish(const RecordingEnd& end);

private:
    void Write(const nlohmann::json& line);

    App& _app;
    std::ofstream _file;
    std::optional<double> _step;
    bool _finished = false;
};

}  // namespace engine
