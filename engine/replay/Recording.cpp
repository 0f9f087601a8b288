/*
 * Builds the lines of a recording and reads a whole file of them back into a Recording. The
 * builders each return one JSON object for the caller to write; Load tells them apart by key,
 * looking for "end", then "step", and taking what remains as input. Load reads once from top to
 * bottom, growing the frame list as frame numbers rise. A failure while reading a line becomes a
 * runtime_error with the file and line number.
 */
#include "engine/replay/Recording.h"

#include <array>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace engine {

namespace {

using Kind = RecordedInput::Kind;

// Used in both directions, so written and read names cannot drift apart. A new kind needs a row
// here, a larger array size and a case in both switches.
constexpr std::array<std::pair<Kind, std::string_view>, 6> KIND_NAMES = {{{Kind::Down, "down"},
                                                                          {Kind::Move, "move"},
                                                                          {Kind::Up, "up"},
                                                                          {Kind::Back, "back"},
                                                                          {Kind::Focus, "focus"},
                                                                          {Kind::Size, "size"}}};

std::string_view NameOf(Kind kind) {
    for (const auto& [k, name] : KIND_NAMES)
        if (k == kind) return name;
    return "?";
}

// Fields that do not belong to the kind keep their defaults. A missing key or wrong JSON type
// throws from at() or get(), and Load adds the line number.
RecordedInput ReadInput(const nlohmann::json& line) {
    RecordedInput input;
    const std::string name = line.at("input").get<std::string>();
    bool known = false;
    // input.kind already holds Down by default, so an unmatched name has to be noticed through the
    // flag.
    for (const auto& [k, n] : KIND_NAMES) {
        if (n == name) {
            input.kind = k;
            known = true;
        }
    }
    if (!known) throw std::runtime_error("unknown input '" + name + "'");
    switch (input.kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            input.pointer = line.at("pointer").get<int>();
            input.x = line.at("x").get<float>();
            input.y = line.at("y").get<float>();
            break;
        case Kind::Focus:
            input.focus = line.at("focus").get<bool>();
            break;
        case Kind::Size:
            input.width = line.at("width").get<int>();
            input.height = line.at("height").get<int>();
            break;
        case Kind::Back:
            break;
    }
    return input;
}

}  // namespace

nlohmann::json Recording::HeaderLine(const nlohmann::json& fields) {
    nlohmann::json line = {{"format", FORMAT}, {"version", VERSION}};
    // Copied last, so a field called format or version replaces the value above, and Load refuses
    // the file unless it matches the constant.
    for (const auto& [key, value] : fields.items()) line[key] = value;
    return line;
}

nlohmann::json Recording::StepLine(std::uint64_t frame, double step) {
    return {{"frame", frame}, {"step", step}};
}

nlohmann::json Recording::InputLine(std::uint64_t frame, const RecordedInput& input) {
    nlohmann::json line = {{"frame", frame}, {"input", NameOf(input.kind)}};
    switch (input.kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            line["pointer"] = input.pointer;
            line["x"] = input.x;
            line["y"] = input.y;
            break;
        case Kind::Focus:
            line["focus"] = input.focus;
            break;
        case Kind::Size:
            line["width"] = input.width;
            line["height"] = input.height;
            break;
        case Kind::Back:
            break;
    }
    return line;
}

// The "end" key both marks the line and carries the frame count, so there is no "frame" key and
// Load has to test for "end" before reading one.
nlohmann::json Recording::EndLine(const RecordingEnd& end) {
    return {{"end", end.frames},
            {"focus", end.focus},
            {"store", end.store},
            {"analytics", end.analytics}};
}

Recording Recording::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot read the recording");
    Recording recording;
    std::string text;
    int number = 0;
    double step = 0;
    // Returns the slot for a frame, appending up to it with the current value of step. After a
    // step of 0.02 for frame 1, input for frame 4 appends frames 2 to 4 at 0.02. The same number
    // again returns the last slot, so inputs gather in file order; a lower one throws. The
    // reference holds only until the next append, as the vector may move.
    auto frameSlot = [&](std::uint64_t frame) -> RecordedFrame& {
        if (frame == 0) throw std::runtime_error("frames count from 1");
        if (frame < recording.frames.size()) throw std::runtime_error("a frame out of order");
        while (recording.frames.size() < frame) recording.frames.push_back({step, {}});
        return recording.frames.back();
    };
    try {
        while (std::getline(in, text)) {
            // Counted before blank lines are skipped, so error messages give the true line in the
            // file.
            ++number;
            if (text.empty()) continue;
            const nlohmann::json line = nlohmann::json::parse(text);
            if (number == 1) {
                if (!line.is_object() || line.value("format", "") != FORMAT) {
                    throw std::runtime_error("not a recording (no \"format\":\"" +
                                             std::string(FORMAT) + "\")");
                }
                const int version = line.at("version").get<int>();
                if (version != VERSION) {
                    throw std::runtime_error("recording format " + std::to_string(version) +
                                             "; this program reads format " +
                                             std::to_string(VERSION));
                }
                recording.header = line;
                continue;
            }
            if (recording.end) throw std::runtime_error("a line after the end");
            if (line.contains("end")) {
                RecordingEnd end;
                end.frames = line.at("end").get<std::uint64_t>();
                end.focus = line.at("focus").get<bool>();
                end.store = line.at("store").get<std::string>();
                end.analytics = line.at("analytics").get<std::string>();
                if (end.frames < recording.frames.size()) {
                    throw std::runtime_error("the end comes before the last frame");
                }
                // The last frames may have no line of their own, so the list grows to the stated
                // count: a step at frame 1 and an end of 100 give 100 frames. Zero is left out
                // because frameSlot refuses it.
                if (end.frames > 0) frameSlot(end.frames);
                recording.end = end;
                continue;
            }
            const auto frame = line.at("frame").get<std::uint64_t>();
            if (line.contains("step")) {
                step = line.at("step").get<double>();
                if (!(step >= 0)) throw std::runtime_error("a step below zero");
                // The frame exists from its step on, even without input.
                frameSlot(frame).step = step;
            } else {
                // Input for a frame whose step comes next keeps the running step.
                frameSlot(frame).inputs.push_back(ReadInput(line));
            }
        }
    } catch (const std::exception& e) {
        // JSON parse errors and missing keys pass through here too, so callers see one exception
        // type.
        throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": " + e.what());
    }
    if (number == 0) throw std::runtime_error(file.string() + ": empty, not a recording");
    return recording;
}

}  // namespace engine
