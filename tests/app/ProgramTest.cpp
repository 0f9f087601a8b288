// The program as a player or a support script runs it: exit statuses and
// messages for bad input, and nothing written over a player's data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using testsupport::Outcome;

// GoogleTest builds a new fixture for each test, so each has its own empty folder. Within one
// test, repeated runs share that folder and see what earlier runs left.
struct ProgramTest : ::testing::Test {
    testsupport::TempFolder folder{"program"};
    const fs::path& dir = folder.Path();

    // Adds no data folder by itself: a test whose run may get as far as writing has to pass
    // DataDir() too.
    Outcome Run(const std::string& args) const {
        return testsupport::Run(testsupport::Command(args), dir);
    }
    // The quotes are for the shell, so that a path with spaces stays one argument.
    std::string DataDir() const { return "--data-dir '" + (dir / "data").string() + "'"; }
};

TEST_F(ProgramTest, MalformedSceneNamesItsFileAndExitsOne) {
    const std::string broken = std::string(TESSAROO_TEST_DATA_DIR) + "/program/broken_scene";
    // Only the resource folder is swapped; the scene is asked for by name, and the message must
    // lead back from that name to the file.
    const Outcome run =
        Run("--headless --frames 5 --scene Demo " + DataDir() + " --resources '" + broken + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Scenes/Demo.json"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("parse error"), std::string::npos) << run.output;
}

TEST_F(ProgramTest, MissingResourceFolderIsReported) {
    const Outcome run = Run("--headless --frames 5 " + DataDir() + " --resources '" +
                            (dir / "nowhere").string() + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("nowhere"), std::string::npos) << run.output;
}

TEST_F(ProgramTest, CorruptStoreIsReportedByPathAndLeftAlone) {
    // Writing through an ofstream does not create folders, so the data folder has to exist first.
    fs::create_directories(dir / "data");
    const fs::path file = dir / "data" / "tessaroo.db";
    const std::string garbage = "not a database, a player's file damaged by something else";
    // The temporary stream is destroyed at the end of the statement, which closes the file, so the
    // whole text is on disk before the program starts.
    std::ofstream(file, std::ios::binary) << garbage;
    const Outcome run = Run("--headless --frames 5 " + DataDir());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(file.string()), std::string::npos) << run.output;
    // Read back in binary and compared whole, so a file repaired, truncated or replaced by a new
    // store would fail.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), garbage);
}

TEST_F(ProgramTest, RunStoppedByBadDataKeepsOnlyFlushedProgress) {
    const fs::path script = dir / "stops.txt";
    // The first step changes a key, the second asks for a scene that does not exist. The run
    // therefore stops with HalfMade set but not flushed.
    std::ofstream(script) << "set HalfMade 7\nload NoSuchScene\n";
    {
        // The inner block ends this store's life before the program opens the same file.
        engine::KeyValueStore store;
        store.Open(dir / "data" / "tessaroo.db");
        store.SetInt("Flushed", 1);
        store.Flush();
    }
    const Outcome run = Run("--headless " + DataDir() + " --script '" + script.string() + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Scenes/NoSuchScene"), std::string::npos) << run.output;
    engine::KeyValueStore store;
    store.Open(dir / "data" / "tessaroo.db");
    EXPECT_EQ(store.GetInt("Flushed"), 1);
    // Flushed survived from before the run, so the file was kept; HalfMade is missing, so stopping
    // on the error did not save the half-finished state.
    EXPECT_FALSE(store.HasKey("HalfMade"));
}

// Status 2 stands for a refused command line, as against 1 for bad data. Among the cases, --frames
// 3 lacks --headless, --seed and --scene lack their values, and 2026 is no leap year, so its 29
// February is not a date.
TEST_F(ProgramTest, BadFlagsExitTwoWithUsage) {
    for (const char* args :
         {"--bogus", "--size 12", "--set NOEQUALS", "--frames 3", "--headless --frames -1",
          "--seed", "--scene", "--now 2026-02-29T10:00", "--now tomorrow"}) {
        SCOPED_TRACE(args);
        const Outcome run = Run(args);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find("usage:"), std::string::npos) << run.output;
    }
}

TEST_F(ProgramTest, SetWritesIntegersAndTextsBeforeStart) {
    // The quotes around wood grain are taken off by the shell, so the program gets one argument
    // with a space in it.
    const Outcome run = Run("--headless --frames 2 --scene Demo " + DataDir() +
                            " --set DemoTaps=5 --set Motto='wood grain'");
    ASSERT_EQ(run.status, 0) << run.output;
    // The scene's own text shows the 5, so the key was in place before the scene read it; the
    // store below shows that it was also saved.
    EXPECT_NE(run.output.find("tapped 5 times"), std::string::npos) << run.output;
    engine::KeyValueStore store;
    store.Open(dir / "data" / "tessaroo.db");
    EXPECT_EQ(store.GetInt("DemoTaps"), 5);
    EXPECT_EQ(store.GetString("Motto"), "wood grain");
}

// A support person's --set of a known key with a value of another kind is
// refused before anything is written, naming the key's kind.
TEST_F(ProgramTest, SetRefusesAValueOfTheWrongKindForAKnownKey) {
    // Each pair is the flag and the text the refusal must contain. The last one leaves out the
    // quoted value, so only the key and its kind are matched.
    const std::pair<const char*, const char*> cases[] = {
        {"--set ClassicBestScore=", "ClassicBestScore holds an integer, not ''"},
        {"--set Gold=lots", "Gold holds an integer, not 'lots'"},
        {"--set NeedGuide=yes", "NeedGuide holds a flag (0 or 1), not 'yes'"},
        {"--set Achieve_Finish2=1.5", "Achieve_Finish2 holds an integer"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args);
        const Outcome run = Run(std::string("--headless --frames 1 ") + DataDir() + " " + args);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
        // The cases share one data folder, so this also relies on no earlier case having created
        // the store. The run that is accepted must come after the loop.
        EXPECT_FALSE(fs::exists(dir / "data" / "tessaroo.db"));
    }
    // A text key keeps digits as text; an unknown key is anyone's.
    const Outcome run = Run("--headless --frames 1 " + DataDir() +
                            " --set LastBlocksInfo=5 --set Note= --set LastBoardInfo=");
    ASSERT_EQ(run.status, 0) << run.output;
    engine::KeyValueStore store;
    store.Open(dir / "data" / "tessaroo.db");
    EXPECT_EQ(store.GetString("LastBlocksInfo"), "5");
    // The fallback "absent" tells a text stored as empty from a key that was never written.
    EXPECT_EQ(store.GetString("Note", "absent"), "");
}

// A script that never ends (a device, a pipe) is refused, not read for ever.
TEST_F(ProgramTest, EndlessScriptIsRefusedWithItsSize) {
    // Reading /dev/zero never reaches an end, so the limit has to act while reading: 1024 KiB is
    // 1,048,576 bytes.
    const Outcome run = Run("--headless " + DataDir() + " --script /dev/zero");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("/dev/zero: a scenario script is at most 1024 KiB"),
              std::string::npos)
        << run.output;
}

// A number in game data that its field cannot hold (a designer's slip, a
// damaged download) stops the game at start-up with the file and the place
// in it, like any other bad data, rather than being read as garbage.
TEST_F(ProgramTest, OutOfRangeNumbersInGameDataNameTheFileAndPlace) {
    // In `file`, a path under the resource folder, the text `from` is replaced by `to`; the output
    // must then contain both the file and `place`.
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* place;
    };
    // The numbers are valid JSON but too large or too small for the field: 46444444444444444444 is
    // above the largest unsigned 64-bit value, about 1.8e19, and 2.5e12 is above the 32-bit one,
    // about 4.3e9. In the blocks case the 21 stays valid, and the message must still point to the
    // entry.
    const Case cases[] = {
        {"json/ideas1_gameBlockCreatedata.json", "\"minScore\": 0",
         "\"minScore\": 46444444444444444444", "minScore"},
        {"blockShader.json", "\"length\": 128", "\"length\": 1e30", "length"},
        {"DifficultyConfig.json", "\"baseScore\": 800", "\"baseScore\": -1e30", "baseScore"},
        {"DifficultyConfig.json", "\"blocks\": [21, 22]", "\"blocks\": [21, 2.5e12]",
         "blockGradeConfig[1]"},
        {"blockType.json", "\"type\": 3,", "\"type\": 1e30,", "typeList[3]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path copy = dir / "resources";
        // Each case starts from a fresh copy. Without the removal, the previous case's edit would
        // remain and fs::copy would fail on the files already there.
        fs::remove_all(copy);
        fs::copy(TESSAROO_RESOURCE_DIR, copy, fs::copy_options::recursive);
        std::ifstream in(copy / c.file);
        std::ostringstream text;
        text << in.rdbuf();
        std::string edited = text.str();
        const auto at = edited.find(c.from);
        // If the shipped file no longer contains the text, the test stops here instead of running
        // unedited data. Only the first occurrence is replaced.
        ASSERT_NE(at, std::string::npos) << c.from;
        edited.replace(at, std::string(c.from).size(), c.to);
        std::ofstream(copy / c.file, std::ios::trunc) << edited;
        const Outcome run =
            Run("--headless --frames 240 " + DataDir() + " --resources '" + copy.string() + "'");
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(c.file), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.place), std::string::npos) << run.output;
    }
}

// A clip, a view or a scene the game loads only later is checked at launch:
// a broken one stops the start with its name, not a door that never opens
// or a result that never comes.
TEST_F(ProgramTest, FilesLoadedLaterAreCheckedAtLaunch) {
    struct Case {
        const char* file;
        const char* text;  // nothing: the file is removed
        const char* named;
    };
    const Case cases[] = {
        {"Animations/DoorOpen.json", R"({"name": "DoorOpen", "length": "long"})",
         "Animations/DoorOpen.json"},
        {"Prefabs/GameOverView.json", nullptr, "Prefabs/GameOverView: missing"},
        {"Scenes/Home.json", R"({"name": "Home", "children": [{"prefab": "Prefabs/Gone"}]})",
         "Prefabs/Gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path copy = dir / "resources";
        fs::remove_all(copy);
        fs::copy(TESSAROO_RESOURCE_DIR, copy, fs::copy_options::recursive);
        // A null text removes the file, to stand for a missing one; otherwise the text replaces
        // the whole content.
        if (c.text) {
            std::ofstream(copy / c.file, std::ios::trunc) << c.text;
        } else {
            fs::remove(copy / c.file);
        }
        // A run by frames and a run by script must both make the check. /dev/null is an empty
        // script, so no step of it can be what loads the broken file.
        for (const char* mode : {"--headless --frames 5", "--headless --script /dev/null"}) {
            const Outcome run =
                Run(std::string(mode) + " " + DataDir() + " --resources '" + copy.string() + "'");
            EXPECT_EQ(run.status, 1) << mode << run.output;
            EXPECT_NE(run.output.find(c.named), std::string::npos) << mode << run.output;
        }
        // Looked at after both modes, so neither run may have created the store before it stopped.
        EXPECT_FALSE(fs::exists(dir / "data" / "tessaroo.db")) << "nothing written on the way out";
    }
}

}  // namespace
