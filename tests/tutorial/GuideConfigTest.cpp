// The tutorial script as the game reads it: the shipped file, and files a
// designer may break.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/resources/Resources.h"
#include "game/board/BlockTypeConfig.h"
#include "game/tutorial/GuideConfig.h"
#include "tests/support/TempFolder.h"

namespace {

using Tessaroo::Coord;
using Tessaroo::GuideConfig;
using Tessaroo::StepData;

// Loads GuideConfig through a real engine::App whose resource folder is either the shipped one or
// a fresh test folder holding a hand-written GuideConfig.json. Faults are met at two levels: a
// file of the wrong shape makes ParseData throw a ResourceError, while values that read well but
// make no sense are gathered as text by Problems. The config belongs to its app, so a new app
// starts unparsed, and reading happens either by ParseData or on the first lookup. The tests cover
// the shipped script, defaults, duplicates, broken files, recovery after a failure and the exact
// list of problems.
engine::AppConfig ConfigAt(const std::filesystem::path& dir) {
    engine::AppConfig config;
    config.resourceDir = dir;
    return config;
}

// Keeps the order and any repeats of the list, so a comparison also notices steps that were moved
// or doubled.
std::vector<int> StepNumbers(GuideConfig& config) {
    std::vector<int> steps;
    for (const StepData& step : config.StepDataList()) steps.push_back(step.step);
    return steps;
}

TEST(GuideConfigTest, ShippedScriptHasTheTutorialAndTheHoldBoxHints) {
    engine::App app(ConfigAt(TESSAROO_RESOURCE_DIR));
    GuideConfig& config = GuideConfig::Instance(app);
    // Instance hands out the app's own extension object, so two apps don't share a script.
    EXPECT_EQ(&config, &app.Extension<GuideConfig>());
    config.ParseData();
    ASSERT_TRUE(config.IsParsed());
    EXPECT_EQ(StepNumbers(config), (std::vector<int>{1, 2, 3, 100, 101, 102, 103}));

    const StepData* second = config.GetStepData(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->blockInfo, "-1,2,-1");
    EXPECT_EQ(second->nextStep, 3);
    EXPECT_EQ(second->validCoords, (std::vector<Coord>{{6, 4}, {7, 4}}));
    EXPECT_FLOAT_EQ(second->area1.x, 41.5f);
    EXPECT_FLOAT_EQ(second->area1.y, -99.0f);
    EXPECT_FLOAT_EQ(second->area2.x, 0.0f);
    // A nextStep of 0 means that no step follows. Step 3 is known to exist from the list compared
    // above, so the pointer can be used directly.
    EXPECT_EQ(config.GetStepData(3)->nextStep, 0) << "the script ends after step 3";
    // Lookup goes by step number and not by position: the list has a fourth entry, but its number
    // is 100, so asking for 4 finds nothing.
    EXPECT_EQ(config.GetStepData(4), nullptr);
    EXPECT_EQ(config.GetStepData(0), nullptr);

    // The number of block types comes from the real catalogue, so removing a type that the script
    // still uses makes this test fail.
    const int typeCount = Tessaroo::BlockTypeConfig::Instance(app).Catalogue().Count();
    EXPECT_EQ(config.Problems(typeCount), std::vector<std::string>{});
}

// Covers a file with gaps: keys starting with an underscore are skipped, fields left out take
// empty or zero values, and of two steps numbered 5 the earlier answers the lookup.
TEST(GuideConfigTest, ReadsOnFirstUseAndRepeatedStepsUseTheFirst) {
    const auto dir = testsupport::FreshTestDir("guide");
    testsupport::WriteText(dir / "GuideConfig.json", R"({
        "_note": "comments are skipped",
        "guideList": [
            {"step": 5, "blockInfo": "first", "nextStep": 6, "_why": "a comment"},
            {"step": 5, "blockInfo": "second"},
            {"step": 6, "area1": {"x": 1.5, "y": -2, "width": 10, "height": 20}}
        ]})");
    engine::App app(ConfigAt(dir));
    GuideConfig& config = GuideConfig::Instance(app);
    // Has to be asked before the first GetStepData, which reads the file as a side effect.
    EXPECT_FALSE(config.IsParsed());
    ASSERT_NE(config.GetStepData(5), nullptr) << "a reader before the start-up step reads the file";
    EXPECT_EQ(config.GetStepData(5)->blockInfo, "first");
    const StepData* six = config.GetStepData(6);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->area1, (engine::Rect{1.5f, -2.0f, 10.0f, 20.0f}));
    EXPECT_EQ(six->boardInfo, "");
    EXPECT_TRUE(six->validCoords.empty());
    EXPECT_EQ(six->nextStep, 0);
}

// The name labels the failure and also serves as the folder name, so it must be a valid path part.
struct BadFile {
    const char* name;
    const char* text;  // null: no file at all
    const char* problem;
};

TEST(GuideConfigTest, BadFilesFailNamingTheFileAndThePlace) {
    const BadFile cases[] = {
        {"missing", nullptr, "GuideConfig"},
        {"not json", "{\"guideList\": [", "GuideConfig.json"},
        {"root not an object", "[]", "root: expected an object"},
        {"no step list", "{}", "missing \"guideList\""},
        {"step list not a list", R"({"guideList": 3})", "\"guideList\": expected an array"},
        {"step without number", R"({"guideList": [{"boardInfo": ""}]})",
         "guideList[0]: missing \"step\""},
        {"step number as text", R"({"guideList": [{"step": "1"}]})",
         "guideList[0].\"step\": expected an integer"},
        {"fractional step", R"({"guideList": [{"step": 1.5}]})", "expected an integer"},
        {"board not a text", R"({"guideList": [{"step": 1, "boardInfo": [1, 0]}]})",
         "\"boardInfo\": expected a text"},
        {"cell without column",
         R"({"guideList": [{"step": 1}, {"step": 2, "validCoords": [{"coordX": 1}]}]})",
         "guideList[1].validCoords[0]: missing \"coordY\""},
        {"misspelt key", R"({"guideList": [{"step": 1, "validCoord": []}]})",
         "unknown key \"validCoord\""},
        {"area value not a number", R"({"guideList": [{"step": 1, "area1": {"x": "a"}}]})",
         "guideList[0].area1.\"x\": expected a number"},
        {"area not an object", R"({"guideList": [{"step": 1, "area2": 4}]})",
         "guideList[0].area2: expected an object"},
    };
    // FreshTestDir gives the same path throughout one test and empties it, so the files of the
    // previous case are gone. A new app per case keeps an earlier state from leaking in.
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = testsupport::FreshTestDir("guide") / c.name;
        std::filesystem::create_directories(dir);
        if (c.text) testsupport::WriteText(dir / "GuideConfig.json", c.text);
        engine::App app(ConfigAt(dir));
        GuideConfig& config = GuideConfig::Instance(app);
        // Caught by hand rather than with EXPECT_THROW because the message is examined. An
        // exception of another type leaves the block and fails the test.
        try {
            config.ParseData();
            ADD_FAILURE() << "no error";
        } catch (const engine::ResourceError& e) {
            const std::string message = e.what();
            // The folder differs from case to case, so finding it shows that the message names the
            // file really read.
            EXPECT_NE(message.find(dir.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
        EXPECT_FALSE(config.IsParsed());
        // A lookup after a failed parse tries again and throws again, rather than returning null
        // as it does for an unknown step.
        EXPECT_THROW(config.GetStepData(1), engine::ResourceError);
    }
}

// A failed read must not be remembered: the same config object succeeds once the file exists,
// without a new app.
TEST(GuideConfigTest, AMissingFileIsReadOnceItIsThere) {
    const auto dir = testsupport::FreshTestDir("guide");
    engine::App app(ConfigAt(dir));
    GuideConfig& config = GuideConfig::Instance(app);
    EXPECT_THROW(config.ParseData(), engine::ResourceError);
    testsupport::WriteText(dir / "GuideConfig.json", R"({"guideList": [{"step": 1}]})");
    config.ParseData();
    EXPECT_NE(config.GetStepData(1), nullptr);
}

// Builds one script that parses but holds many faults. The first board has 63 entries, a 1 and 62
// zeros; the second has the right 64 but begins with a 2.
TEST(GuideConfigTest, ProblemsNameEveryFaultTheReaderLetsThrough) {
    std::string shortBoard = "1";
    for (int i = 1; i < 63; ++i) shortBoard += ",0";
    std::string badEntry = "2";
    for (int i = 1; i < 64; ++i) badEntry += ",0";
    const auto dir = testsupport::FreshTestDir("guide");
    testsupport::WriteText(dir / "GuideConfig.json",
                           R"({"guideList": [
            {"step": 1, "boardInfo": ")" +
                               shortBoard + R"(", "nextStep": 2},
            {"step": 2, "boardInfo": ")" +
                               badEntry + R"(", "blockInfo": "-1,x,5,-1,0"},
            {"step": 3, "blockInfo": "-2", "validCoords": [{"coordX": 8, "coordY": 0}]},
            {"step": 3, "nextStep": 9}
        ]})");
    engine::App app(ConfigAt(dir));
    // With 5 types the valid ones are 0 to 4. In "-1,x,5,-1,0" the x and the 5 are therefore
    // reported, the two -1 and the 0 pass, and the count of five entries is a fault of its own.
    const std::vector<std::string> problems = GuideConfig::Instance(app).Problems(5);
    const std::vector<std::string> expected = {
        "step 1: boardInfo has 63 entries, expected 64",
        "step 2: boardInfo entry 0 is \"2\", expected 0 or 1",
        "step 2: blockInfo has 5 entries, at most 4",
        "step 2: blockInfo entry 1 is \"x\", expected -1 or a type below 5",
        "step 2: blockInfo entry 2 is \"5\", expected -1 or a type below 5",
        "step 3: blockInfo entry 0 is \"-2\", expected -1 or a type below 5",
        "step 3: valid cell (8, 0) is off the board",
        "step 3: listed more than once; only the first is used",
        "step 3: nextStep 9 has no data, so the script would end there",
    };
    // Compares the whole list, so order matters and an extra complaint fails too. Step 3 has no
    // boardInfo and step 2 no nextStep, and neither is reported: leaving them out is allowed.
    EXPECT_EQ(problems, expected);
}

}  // namespace
