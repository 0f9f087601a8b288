#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// One input as the app received it, in screen pixels (y up), or a new screen size.
struct RecordedInput {
    enum class Kind { Down, Move, Up, Back, Focus, Size };
    Kind kind = Kind::Down;
    int pointer = 0;
    float x = 0, y = 0;
    bool focus = false;
    int width = 0, height = 0;
    friend bool operator==(const RecordedInput&, const RecordedInput&) = default;
};

// What frame N was fed: its step in seconds and the input delivered at its start.
struct RecordedFrame {
    double step = 0;
    std::vector<RecordedInput> inputs;
};

// How a recorded session ended: its frame count, whether the app still had
// focus, and fingerprints of what it left behind.
struct RecordingEnd {
    std::uint64_t frames = 0;
    bool focus = true;
    std::string store;
    std::string analytics;
};

// A session as a file of JSON lines: the header first (what the program
// needs to start the same way; its fields belong to the program), then step
// and input lines tagged with their frame, then an end line once the session
// ended in order. A crashed session's file simply stops.
//   {"format":"tessaroo-recording","version":1, ...header fields...}
//   {"frame":N,"step":S}                  frames N and on advance S seconds
//   {"frame":N,"input":"down"|"move"|"up","pointer":P,"x":X,"y":Y}
//   {"frame":N,"input":"back"}
//   {"frame":N,"input":"focus","focus":true|false}
//   {"frame":N,"input":"size","width":W,"height":H}
//   {"end":N,"focus":F,"store":HASH,"analytics":HASH}
struct Recording {
    static constexpr const char* FORMAT = "tessaroo-recording";
    static constexpr int VERSION = 1;

    nlohmann::json header = nlohmann::json::object();
    std::vector<RecordedFrame> frames;  // frames[0] is frame 1
    std::optional<RecordingEnd> end;

    // Throws std::runtime_error naming the file and line for a file that is
    // not a recording this program reads.
    static Recording Load(const std::filesystem::path& file);

    static nlohmann::json HeaderLine(const nlohmann::json& fields);
    static nlohmann::json StepLine(std::uint64_t frame, double step);
    static nlohmann::json InputLine(std::uint64_t frame, const RecordedInput& input);
    static nlohmann::json EndLine(const RecordingEnd& end);
};

}  // namespace engine
