#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "engine/core/Clock.h"
#include "engine/replay/Recording.h"

namespace engine {
class App;
}

namespace Tessaroo {

// What a replay starts from, read from a recording's header.
struct RecordedStart {
    std::uint64_t seed = 1;
    engine::DateTime start;
    std::string scene;
    int width = 450, height = 800;
};

// A recording this program will not play: another build, other game files,
// a damaged header. The message says which, for the player.
class ReplayRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The header of a new recording: this program's version and fingerprints of
// its build and resource folder, the arguments, the seed, the start time, the
// first scene, and every file of the data folder as the session found it.
nlohmann::json RecordingHeader(const CommandLine& c, std::uint64_t seed,
                               const engine::DateTime& start, const std::string& scene,
                               const std::filesystem::path& resourceDir,
                               const std::filesystem::path& dataFolder);

// Throws ReplayRefused unless this build, with these resources, made the recording.
RecordedStart CheckRecording(const engine::Recording& recording,
                             const std::filesystem::path& resourceDir,
                             const std::filesystem::path& file);

// Puts the recorded data folder's files into `folder`, which must hold none
// (a replay never writes over a player's progress); throws ReplayRefused.
void RestoreDataFolder(const engine::Recording& recording, const std::filesystem::path& folder);

// How the session ends, as a recording's end line keeps it; after the store's flush.
engine::RecordingEnd SessionEnd(engine::App& app, const std::filesystem::path& dataFolder);

// Nothing when the replay ended as the recording did, else what differs.
std::optional<std::string> CompareEnds(const engine::RecordingEnd& recorded,
                                       const engine::RecordingEnd& replayed);

}  // namespace Tessaroo
