/*
 * Ties a recorded session to its replay. RecordingHeader packs what the run depends on into JSON,
 * including the data folder's contents; CheckRecording compares and reads that JSON before a
 * replay builds anything, and RestoreDataFolder writes the files back before the store is opened.
 * SessionEnd boils a finished run down to a few values, taken the same way for the session and its
 * replay, and CompareEnds sets the two side by side.
 */
#include "app/SessionRecording.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/App.h"
#include "engine/replay/Base64.h"
#include "engine/replay/ContentHash.h"
#include "engine/store/StoreDump.h"

namespace Tessaroo {

namespace fs = std::filesystem;

namespace {

constexpr const char* STORE_FILE = "tessaroo.db";
constexpr const char* ANALYTICS_FILE = "analytics.jsonl";

std::string BuildFingerprint() {
    // The program file itself: any rebuild with a change gives another one.
    return engine::ContentHash::OfFile("/proc/self/exe").value_or("unknown");
}

// A file that is missing or cannot be opened reads as empty text, with no error. Binary mode keeps
// the bytes exactly as stored.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A store rebuilds its shared-memory index, and a flushed store has no rollback
// journal; its write-ahead log holds committed changes and is kept.
bool Transient(const std::string& name) {
    // So "tessaroo.db-shm" is left out of a recording, while "tessaroo.db" and "tessaroo.db-wal"
    // go in.
    return name.ends_with("-journal") || name.ends_with("-shm");
}

// A missing or non-string field gives "?", so CheckRecording can compare and print header fields
// without an exception.
std::string Describe(const nlohmann::json& header, const char* key) {
    const auto it = header.find(key);
    return it != header.end() && it->is_string() ? it->get<std::string>() : "?";
}

}  // namespace

nlohmann::json RecordingHeader(const CommandLine& c, std::uint64_t seed,
                               const engine::DateTime& start, const std::string& scene,
                               const fs::path& resourceDir, const fs::path& dataFolder) {
    nlohmann::json files = nlohmann::json::object();
    // With an error code, a folder that cannot be opened gives an empty loop; "files" is then
    // still an object, as CheckRecording demands.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dataFolder, ec)) {
        const std::string name = entry.path().filename().string();
        // Subfolders are skipped too: RestoreDataFolder takes plain file names only.
        if (!entry.is_regular_file() || Transient(name)) continue;
        // An old recording kept in the data folder is not part of the session.
        if (fs::equivalent(entry.path(), c.recordFile, ec)) continue;
        // JSON strings must be valid UTF-8, which a store's raw bytes need not be, hence Base64.
        files[name] = engine::EncodeBase64(ReadBytes(entry.path()));
    }
    nlohmann::json header = {{"program", TESSAROO_VERSION},
                             {"build", BuildFingerprint()},
                             {"resources", engine::ContentHash::OfFolder(resourceDir).value_or("")},
                             {"arguments", c.arguments},
                             {"seed", seed},
                             {"start", start.ToText()},
                             {"scene", scene},
                             {"files", files}};
    return header;
}

RecordedStart CheckRecording(const engine::Recording& recording, const fs::path& resourceDir,
                             const fs::path& file) {
    const nlohmann::json& h = recording.header;
    const std::string where = file.string();
    const std::string build = BuildFingerprint();
    // Tested before the other fields are read, so a header laid out differently by another build
    // is refused for its build, not as damaged.
    if (Describe(h, "build") != build || Describe(h, "program") != TESSAROO_VERSION) {
        throw ReplayRefused(where + " was recorded by another build of the game (version " +
                            Describe(h, "program") + ", build " + Describe(h, "build") +
                            "; this is version " + TESSAROO_VERSION + ", build " + build +
                            "). It would not play the same here; replay it with the build that "
                            "made it.");
    }
    const std::string resources = engine::ContentHash::OfFolder(resourceDir).value_or("unreadable");
    if (Describe(h, "resources") != resources) {
        throw ReplayRefused(where + " was recorded with other game files (resources " +
                            Describe(h, "resources") + "; " + resourceDir.string() + " is " +
                            resources + "). It would not play the same with these.");
    }
    RecordedStart start;
    // Missing keys, wrong types and the errors thrown by hand below all end in the one catch,
    // which adds the file's name.
    try {
        start.seed = h.at("seed").get<std::uint64_t>();
        start.scene = h.at("scene").get<std::string>();
        const auto when = engine::DateTime::Parse(h.at("start").get<std::string>());
        if (!when) throw std::runtime_error("a start time that cannot be read");
        start.start = *when;
        // RestoreDataFolder walks "files" without checking its type again, so it relies on this
        // test.
        if (!h.at("files").is_object()) throw std::runtime_error("\"files\" is not an object");
    } catch (const std::exception& e) {
        throw ReplayRefused(where + ": a damaged header: " + e.what());
    }
    if (recording.frames.empty()) throw ReplayRefused(where + ": the recording has no frames");
    // The screen size is not in the header but among the first frame's inputs. The last Size input
    // wins: 450x800 followed by 600x900 starts at 600x900. With none, the defaults of
    // RecordedStart stand.
    for (const auto& input : recording.frames.front().inputs) {
        if (input.kind == engine::RecordedInput::Kind::Size) {
            start.width = input.width;
            start.height = input.height;
        }
    }
    return start;
}

void RestoreDataFolder(const engine::Recording& recording, const fs::path& folder) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) fs::create_directories(folder, ec);
    // The first test catches a folder that could not be made. On an error is_empty answers false
    // and sets the code, so a folder that cannot be listed is refused as well.
    if (ec || !fs::is_empty(folder, ec) || ec) {
        throw ReplayRefused("a replay needs an empty data folder, and " + folder.string() +
                            " is not: it may hold a player's progress. Leave out --data-dir or "
                            "name a new folder.");
    }
    for (const auto& [name, text] : recording.header.at("files").items()) {
        // An absolute name would replace the folder in this join, and "../x" would climb out of
        // it. Both differ from their own last part, so the test below refuses them; "." and ".."
        // equal theirs and are named separately.
        const fs::path target = folder / name;
        // Names are plain file names: nothing may land outside the folder.
        if (name.empty() || fs::path(name).filename() != fs::path(name) || name == "." ||
            name == "..") {
            throw ReplayRefused("the recording names a data file '" + name +
                                "' outside its folder");
        }
        // An entry that is not a string is refused the same way as text that does not decode.
        const auto bytes =
            text.is_string() ? engine::DecodeBase64(text.get<std::string>()) : std::nullopt;
        if (!bytes) throw ReplayRefused("the recording's data file " + name + " is damaged");
        std::ofstream out(target, std::ios::binary);
        out << *bytes;
        if (!out) throw ReplayRefused("cannot write " + target.string());
    }
}

engine::RecordingEnd SessionEnd(engine::App& app, const fs::path& dataFolder) {
    engine::RecordingEnd end;
    end.frames = app.GetClock().FrameCount();
    end.focus = app.HasFocus();
    // The hash covers the dumped content, not the store file's bytes, so a difference the dump
    // does not show does not count.
    end.store =
        engine::ContentHash::OfText(engine::DumpStore(dataFolder / STORE_FILE).value_or(""));
    // A session that wrote no analytics file gets the same hash as one with an empty file.
    end.analytics = engine::ContentHash::OfText(ReadBytes(dataFolder / ANALYTICS_FILE));
    return end;
}

std::optional<std::string> CompareEnds(const engine::RecordingEnd& recorded,
                                       const engine::RecordingEnd& replayed) {
    std::string differs;
    // Differences are gathered, not cut off at the first: "it ran 598 frames, the session 600; the
    // store differs".
    auto add = [&](const std::string& what) { differs += (differs.empty() ? "" : "; ") + what; };
    if (recorded.frames != replayed.frames) {
        add("it ran " + std::to_string(replayed.frames) + " frames, the session " +
            std::to_string(recorded.frames));
    }
    if (recorded.store != replayed.store) add("the store differs");
    if (recorded.analytics != replayed.analytics) add("the analytics differ");
    // RunReplay takes the focus away at its end when the session ended without it, so this matches
    // only if that has happened before SessionEnd is called.
    if (recorded.focus != replayed.focus) add("the focus at the end differs");
    if (differs.empty()) return std::nullopt;
    return differs;
}

}  // namespace Tessaroo
