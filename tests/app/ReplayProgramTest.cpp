// --record and --replay: a session kept as a file plays back to the same end,
// and a recording is refused where it could not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/StoreDump.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Command;
using testsupport::Outcome;
using testsupport::Quoted;
using testsupport::ReadAll;
using testsupport::ReadLines;
using testsupport::WriteText;

// A player from the loading scene on: analytics and the saved round both get
// written; a piece is dropped, the settings popup opened, the sound turned off.
constexpr const char* SESSION =
    "wait 2.5\n"
    "down 225 625\ndrag 225 560\ndrag 225 480\ndrag 225 425\nwait 0.2\nup 225 425\nwait 0.5\n"
    "back\nwait 0.4\ntap OnSound\nwait 0.2\ntap OnBack\nwait 0.4\nfocus lost\n";

// Record() plays the session into the folder "played" and writes the recording; Replay() plays
// that file into "replayed". Keeping the two folders apart lets a test compare them afterwards.
// dir is declared first because recording is built from its path.
class ReplayProgramTest : public ::testing::Test {
protected:
    testsupport::TempFolder dir{"replay"};
    fs::path recording = dir.Path() / "session.rec";

    // Takes the binary as an argument so that a test can start an altered copy of the program; the
    // overload below uses the built one.
    Outcome Run(const fs::path& binary, const std::string& args) const {
        return testsupport::Run(Command(args, binary), dir.Path());
    }
    Outcome Run(const std::string& args) const { return Run(TESSAROO_BINARY, args); }

    // Returns void because ASSERT_EQ can only be used in such a function. Tests call it first,
    // since the others' input is the file it leaves.
    void Record() {
        const fs::path script = dir.Path() / "session.txt";
        WriteText(script, SESSION);
        const Outcome run =
            // This version's update reward was taken already: no popup covers the board.
            Run("--headless --scene Loading --set NeedGuide=0 --set CAN_GET_VERSION_REWARD1.0.0=0"
                " --seed 3 --data-dir " +
                Quoted(dir.Path() / "played") + " --record " + Quoted(recording) + " --script " +
                Quoted(script));
        ASSERT_EQ(run.status, 0) << run.output;
    }
    // `more` is appended right behind the quoted path, so it has to begin with a space.
    Outcome Replay(const std::string& more = {}) const {
        return Run("--headless --replay " + Quoted(recording) + " --data-dir " +
                   Quoted(dir.Path() / "replayed") + more);
    }
};

TEST_F(ReplayProgramTest, ARecordedSessionEndsWithTheSameStoreAndAnalytics) {
    Record();
    const Outcome replay = Replay();
    ASSERT_EQ(replay.status, 0) << replay.output;
    EXPECT_NE(replay.output.find("the store and analytics as recorded"), std::string::npos)
        << replay.output;

    const fs::path played = dir.Path() / "played", replayed = dir.Path() / "replayed";
    const auto store = engine::DumpStore(played / "tessaroo.db");
    // Without this, two missing stores could compare equal below and the test would pass on
    // nothing.
    ASSERT_TRUE(store);
    EXPECT_EQ(engine::DumpStore(replayed / "tessaroo.db"), store);
    // What the session did is in both: the drop, the saved round, the switch.
    EXPECT_NE(store->find("ClassicCurScore|0|4"), std::string::npos) << *store;
    EXPECT_NE(store->find("SoundEnable|0|0"), std::string::npos) << *store;
    const std::string analytics = ReadAll(played / "analytics.jsonl");
    // Makes sure that events were written at all; two empty files would also match.
    EXPECT_NE(analytics.find("\"name\""), std::string::npos) << analytics;
    EXPECT_EQ(ReadAll(replayed / "analytics.jsonl"), analytics);
}

TEST_F(ReplayProgramTest, TheRecordingKeepsVersionFlagsSeedStartAndInput) {
    Record();
    const std::vector<std::string> lines = ReadLines(recording);
    // At the least the header, one line of the session and the end line. Each line is a JSON
    // document of its own.
    ASSERT_GE(lines.size(), 3u);
    const auto header = nlohmann::json::parse(lines.front());
    EXPECT_EQ(header["format"], "tessaroo-recording");
    EXPECT_EQ(header["version"], 1);
    EXPECT_EQ(header["program"], "1.0.0");
    EXPECT_EQ(header["seed"], 3);
    EXPECT_EQ(header["scene"], "Loading");
    // Scripts start on a fixed day; a recording keeps the start to the second.
    EXPECT_EQ(header["start"], "2026-03-02T10:00:00");
    // The header keeps the command line as a list, in the order given, so the first flag of
    // Record() comes first.
    EXPECT_EQ(header["arguments"][0], "--headless");
    EXPECT_EQ(header["build"].get<std::string>().size(), 16u);
    EXPECT_TRUE(header["files"].contains("tessaroo.db")) << "the --set keys, as the session began";
    int downs = 0, focus = 0;
    for (const std::string& line : lines) {
        const auto json = nlohmann::json::parse(line);
        // value() falls back to an empty text on lines without an "input", such as the header, so
        // these are passed over instead of throwing.
        if (json.value("input", "") == "down") ++downs;
        if (json.value("input", "") == "focus") ++focus;
    }
    // SESSION has one `down` and two `tap` steps, and each tap is recorded as a press too: 1 + 2 =
    // 3. Its single `focus lost` gives the one below.
    EXPECT_EQ(downs, 3) << "the drop and two taps";
    EXPECT_EQ(focus, 1);
    // The end line closes a session that finished; the crash test further down removes it.
    EXPECT_TRUE(nlohmann::json::parse(lines.back()).contains("end"));
}

TEST_F(ReplayProgramTest, ARecordingFromAnEditedBuildIsRefused) {
    Record();
    // The same program with one byte more: another build, as any rebuild with a change is.
    const fs::path edited = dir.Path() / "tessaroo-edited";
    fs::copy_file(TESSAROO_BINARY, edited);
    // Opened for appending, so the copy keeps its content and the extra byte goes behind it. The
    // program still runs, but its bytes are no longer those that made the recording.
    std::ofstream(edited, std::ios::binary | std::ios::app) << '\n';
    const Outcome replay = Run(edited, "--headless --replay " + Quoted(recording) + " --data-dir " +
                                           Quoted(dir.Path() / "replayed"));
    EXPECT_EQ(replay.status, 1) << replay.output;
    EXPECT_NE(replay.output.find("was recorded by another build of the game"), std::string::npos)
        << replay.output;
    // Not even the folder may exist: the refusal has to come before the data folder is created.
    EXPECT_FALSE(fs::exists(dir.Path() / "replayed")) << "refused before anything is written";
}

TEST_F(ReplayProgramTest, ARecordingWithOtherGameFilesIsRefused) {
    Record();
    const fs::path resources = dir.Path() / "resources";
    fs::copy(TESSAROO_RESOURCE_DIR, resources, fs::copy_options::recursive);
    // A line break after the JSON changes no value in it, so the refusal must come from comparing
    // the files' content, not the settings they hold.
    std::ofstream(resources / "settings.json", std::ios::app) << "\n";
    const Outcome replay = Replay(" --resources " + Quoted(resources));
    EXPECT_EQ(replay.status, 1) << replay.output;
    EXPECT_NE(replay.output.find("was recorded with other game files"), std::string::npos)
        << replay.output;
}

TEST_F(ReplayProgramTest, AReplayThatEndsOtherwiseSaysWhat) {
    Record();
    // The press that picked the piece up lands beside the tray: nothing is dropped.
    std::string text = ReadAll(recording);
    // The script presses at y 625, counted from the top; the recording counts from the bottom, so
    // in the default window, 800 high, it holds 800 - 625 = 175. The text must match the written
    // form exactly, with the decimals.
    const std::string down = "\"input\":\"down\",\"pointer\":0,\"x\":225.0,\"y\":175.0";
    const auto at = text.find(down);
    ASSERT_NE(at, std::string::npos) << text.substr(0, 400);
    // Only this first press moves, to a spot near the bottom left corner. The later drags and taps
    // stay as recorded, so the replay runs through and differs only in its result.
    text.replace(at, down.size(), "\"input\":\"down\",\"pointer\":0,\"x\":5.0,\"y\":5.0");
    WriteText(recording, text);
    const Outcome replay = Replay();
    EXPECT_EQ(replay.status, 1) << replay.output;
    EXPECT_NE(replay.output.find("did not end as the session did: the store differs"),
              std::string::npos)
        << replay.output;
}

TEST_F(ReplayProgramTest, ACrashedSessionStillReplaysUpToItsLastFrame) {
    Record();
    std::vector<std::string> lines = ReadLines(recording);
    lines.pop_back();  // the end line a crash never writes
    std::string text;
    // ReadLines gives the lines without their breaks, so each gets one back; the file then ends
    // after its last complete line.
    for (const std::string& line : lines) text += line + "\n";
    WriteText(recording, text);
    const Outcome replay = Replay();
    // Success, although there is no recorded end to check against: a session cut short is still
    // worth playing, and the message says that no comparison was made.
    EXPECT_EQ(replay.status, 0) << replay.output;
    EXPECT_NE(replay.output.find("nothing to compare"), std::string::npos) << replay.output;
}

TEST_F(ReplayProgramTest, BadRecordingsAndFoldersAreRefused) {
    Record();
    // A data folder with a player's progress in it is never written over.
    const fs::path player = dir.Path() / "replayed";
    fs::create_directories(player);
    // The content need not be a real store: a file of that name is enough to make the folder count
    // as used.
    WriteText(player / "tessaroo.db", "a player's progress");
    Outcome replay = Replay();
    EXPECT_EQ(replay.status, 1) << replay.output;
    EXPECT_NE(replay.output.find("a replay needs an empty data folder"), std::string::npos)
        << replay.output;
    EXPECT_EQ(ReadAll(player / "tessaroo.db"), "a player's progress");

    WriteText(recording, "{\"frame\":1,\"step\":0.016}\n");
    replay = Run("--headless --replay " + Quoted(recording));
    EXPECT_EQ(replay.status, 1) << replay.output;
    EXPECT_NE(replay.output.find(recording.string() + ":1: not a recording"), std::string::npos)
        << replay.output;

    // The format name is right and only the version is unknown, so the message must name both
    // versions instead of saying that this is no recording.
    WriteText(recording, "{\"format\":\"tessaroo-recording\",\"version\":9}\n");
    replay = Run("--headless --replay " + Quoted(recording));
    EXPECT_EQ(replay.status, 1) << replay.output;
    EXPECT_NE(replay.output.find("recording format 9; this program reads format 1"),
              std::string::npos)
        << replay.output;

    // The file on disk is still the version 9 one, which ended with status 1 just above. Status 2
    // here means that the clash of flags is reported ahead of the recording's own fault. Each flag
    // would set something that the recording already fixes.
    for (const char* flag : {"--seed 2", "--set A=1", "--scene Home", "--frames 3"}) {
        replay = Run("--headless --replay " + Quoted(recording) + " " + flag);
        EXPECT_EQ(replay.status, 2) << flag << ": " << replay.output;
        EXPECT_NE(replay.output.find("--replay takes the seed"), std::string::npos) << flag;
    }
}

}  // namespace
