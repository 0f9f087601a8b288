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

struct ProgramTest : ::testing::Test {
    testsupport::TempFolder folder{"program"};
    const fs::path& dir = folder.Path();

    Outcome Run(const std::string& args) const {
        return testsupport::Run(testsupport::Command(args), dir);
    }
    std::string DataDir() const { return "--data-dir '" + (dir / "data").string() + "'"; }
};

TEST_F(ProgramTest, MalformedSceneNamesItsFileAndExitsOne) {
    const std::string broken = std::string(TESSAROO_TEST_DATA_DIR) + "/program/broken_scene";
    const Outcome run =
        Run("--headless --frames 5 --scene Demo " + DataDir() + " --resources '" + broken + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Scenes/Demo.json"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("expected JSON"), std::string::npos) << run.output;
}

TEST_F(ProgramTest, MissingResourceFolderIsReported) {
    const Outcome run = Run("--headless --frames 5 " + DataDir() + " --resources '" +
                            (dir / "nowhere").string() + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("nowhere"), std::string::npos) << run.output;
}

TEST_F(ProgramTest, CorruptStoreIsReportedByPathAndLeftAlone) {
    fs::create_directories(dir / "data");
    const fs::path file = dir / "data" / "tessaroo.db";
    const std::string garbage = "not a database, a player's file damaged by something else";
    std::ofstream(file, std::ios::binary) << garbage;
    const Outcome run = Run("--headless --frames 5 " + DataDir());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(file.string()), std::string::npos) << run.output;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), garbage);
}

TEST_F(ProgramTest, RunStoppedByBadDataKeepsOnlyFlushedProgress) {
    const fs::path script = dir / "stops.txt";
    std::ofstream(script) << "set HalfMade 7\nload NoSuchScene\n";
    {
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
    EXPECT_FALSE(store.HasKey("HalfMade"));
}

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
    const Outcome run = Run("--headless --frames 2 --scene Demo " + DataDir() +
                            " --set DemoTaps=5 --set Motto='wood grain'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("tapped 5 times"), std::string::npos) << run.output;
    engine::KeyValueStore store;
    store.Open(dir / "data" / "tessaroo.db");
    EXPECT_EQ(store.GetInt("DemoTaps"), 5);
    EXPECT_EQ(store.GetString("Motto"), "wood grain");
}

// A support person's --set of a known key with a value of another kind is
// refused before anything is written, naming the key's kind.
TEST_F(ProgramTest, SetRefusesAValueOfTheWrongKindForAKnownKey) {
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
        EXPECT_FALSE(fs::exists(dir / "data" / "tessaroo.db"));
    }
    // A text key keeps digits as text; an unknown key is anyone's.
    const Outcome run = Run("--headless --frames 1 " + DataDir() +
                            " --set LastBlocksInfo=5 --set Note= --set LastBoardInfo=");
    ASSERT_EQ(run.status, 0) << run.output;
    engine::KeyValueStore store;
    store.Open(dir / "data" / "tessaroo.db");
    EXPECT_EQ(store.GetString("LastBlocksInfo"), "5");
    EXPECT_EQ(store.GetString("Note", "absent"), "");
}

// A script that never ends (a device, a pipe) is refused, not read for ever.
TEST_F(ProgramTest, EndlessScriptIsRefusedWithItsSize) {
    const Outcome run = Run("--headless " + DataDir() + " --script /dev/zero");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("/dev/zero: a scenario script is at most 1024 KiB"),
              std::string::npos)
        << run.output;
}

}  // namespace
