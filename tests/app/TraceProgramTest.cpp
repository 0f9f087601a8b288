// --trace: what a run did, one JSON object a line, for tests and bug reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Runs the game headless with its saved data under `dir`, so that each test starts from its own
// fresh folder. Gives back the exit status alone; the tests read what the program printed from
// output.txt in the same folder.
int RunProgram(const fs::path& dir, const std::string& args) {
    return testsupport::Run(testsupport::Command("--headless --data-dir " +
                                                 testsupport::Quoted(dir / "data") + " " + args),
                            dir)
        .status;
}

TEST(TraceProgramTest, EveryLineIsOneObjectInFrameOrder) {
    const testsupport::TempFolder dir;
    const fs::path script = dir.Path() / "play.txt";
    // The settings popup opened and closed over a round whose door has opened.
    testsupport::WriteText(script, "wait 1.2\ntap ShowSettingsView\nwait 0.3\nback\nwait 0.3\n");
    const fs::path trace = dir.Path() / "trace.jsonl";
    ASSERT_EQ(RunProgram(dir.Path(), "--set NeedGuide=0 --trace '" + trace.string() +
                                         "' --script '" + script.string() + "'"),
              0)
        << testsupport::ReadAll(dir.Path() / "output.txt");

    // A line that is not valid JSON makes parse throw, which fails the test, so this loop already
    // checks that each line stands alone as one value.
    std::vector<nlohmann::json> lines;
    for (const std::string& line : testsupport::ReadLines(trace)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_GE(lines.size(), 4u);
    // Compares the whole object, so an extra or missing field fails too. The first frame is number
    // 1 and its time is one step of 1/60 s, not 0.
    EXPECT_EQ(
        lines[0],
        (nlohmann::json{{"frame", 1}, {"time", 1.0 / 60}, {"kind", "scene"}, {"name", "Game"}}));
    std::vector<std::string> views;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Several records may share a frame, hence not a strict comparison.
        EXPECT_GE(lines[i]["frame"].get<int>(), lines[i - 1]["frame"].get<int>());
        if (lines[i]["kind"] == "view") {
            views.push_back(lines[i]["name"].get<std::string>() + " " +
                            lines[i]["state"].get<std::string>());
        }
        if (lines[i]["kind"] == "sound") {
            // Asked with contains, since [] on a mutable object would add the key it looks for.
            EXPECT_FALSE(lines[i].contains("state")) << lines[i];
        }
    }
    EXPECT_EQ(views, (std::vector<std::string>{"SettingView open", "SettingView closed"}));
}

// The line a window check waits for before it drags: once a round, after the
// door has opened and the dealt pieces have grown in.
TEST(TraceProgramTest, TheRoundIsReadyOnceThePiecesHaveGrownIn) {
    const testsupport::TempFolder dir;
    const fs::path trace = dir.Path() / "trace.jsonl";
    ASSERT_EQ(RunProgram(dir.Path(),
                         "--set NeedGuide=0 --frames 240 --trace " + testsupport::Quoted(trace)),
              0)
        << testsupport::ReadAll(dir.Path() / "output.txt");
    // -1 stands for no door sound seen, which the check after the loop tells apart from a real
    // time.
    double door = -1;
    std::vector<double> ready;
    for (const std::string& line : testsupport::ReadLines(trace)) {
        const nlohmann::json record = nlohmann::json::parse(line);
        if (record["kind"] == "sound" && record["name"] == "MoveDoor") door = record["time"];
        if (record["kind"] == "round") {
            EXPECT_EQ(record["name"], "ready");
            ready.push_back(record["time"]);
        }
    }
    ASSERT_GE(door, 0) << "the door opens";
    // Exactly one: 240 frames of 1/60 s make four seconds, time enough for a line wrongly repeated
    // to show.
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_GT(ready[0], door);
}

// The folder `missing` is never made, so the trace cannot be opened there. The run must then exit
// with 1 and print the full path.
TEST(TraceProgramTest, AFileThatCannotBeWrittenIsNamed) {
    const testsupport::TempFolder dir;
    const fs::path trace = dir.Path() / "missing" / "trace.jsonl";
    EXPECT_EQ(RunProgram(dir.Path(), "--frames 2 --trace '" + trace.string() + "'"), 1);
    const std::string out = testsupport::ReadAll(dir.Path() / "output.txt");
    EXPECT_NE(out.find("cannot write the trace " + trace.string()), std::string::npos) << out;
}

}  // namespace
