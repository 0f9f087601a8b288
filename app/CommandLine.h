#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"

namespace Tessaroo {

// The program's flags, parsed without side effects so a bad one is reported
// before anything is opened or written.
struct CommandLine {
    bool headless = false;
    bool printLayout = false;
    bool help = false;
    bool audioMeter = false;  // headless: mix the audio and report its levels at the end
    std::optional<int> frames;
    std::optional<int> autoplayRounds;
    // What the bot plays: classic rounds, or challenge rounds picked on the calendar.
    bool autoplayChallenge = false;
    bool modeGiven = false;
    std::string scriptFile;
    std::string shotsDir;  // where a script's screenshots go; empty: the current folder
    std::string dataDir;
    std::string recordFile;  // --record: the session as a file --replay plays back
    std::string replayFile;
    // The arguments as given, without --record and its file: what a recording keeps.
    std::vector<std::string> arguments;
    std::string traceFile;  // --trace: one JSON line per sound, view, scene and analytics event
    std::string resourceDir;
    // The scene the program starts in; unset, a launch goes through the loading scene.
    std::optional<std::string> scene;
    std::optional<std::uint64_t> seed;
    std::optional<engine::DateTime> now;  // --now: the local date-time at start
    int width = 450;
    int height = 800;
    bool sizeGiven = false;
    std::vector<std::pair<std::string, std::string>> storeWrites;  // --set KEY=VALUE

    // Throws std::invalid_argument with a message for the player.
    static CommandLine Parse(const std::vector<std::string>& args);
    static const char* Usage();
};

}  // namespace Tessaroo
