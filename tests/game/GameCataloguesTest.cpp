/*
 * Checks the data tables an app reads from its resource folder: the block types, the difficulty
 * values with their ticket pools, and the shades. Each table belongs to one app and is read when
 * first needed or by an explicit parse call, so the tests write small files to a folder and point
 * an app at it. Loading rejects data it cannot read with an error naming the file, while the
 * separate Problems checks list faults in data that did load. The tests cover both stages, using
 * the shipped catalogue as the sound starting point for the broken ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/resources/Resources.h"
#include "game/board/BlockTypeConfig.h"
#include "game/board/CatalogueChecks.h"
#include "game/board/WoodConfig.h"
#include "game/board/WoodShaderConfig.h"
#include "game/dealing/DifficultyConfig.h"
#include "game/util/TextFile.h"
#include "tests/support/DealTestResources.h"

using namespace Tessaroo;
namespace fs = dealtest::fs;

namespace {

// Every test app gets a folder of its own, so that no table comes from the shipped resources.
engine::AppConfig At(const fs::path& dir) {
    return engine::AppConfig{.resourceDir = dir};
}

// Types 0 and 1 only, so that asking for type 2 has to come back empty.
const std::string SHADES = R"({"shaderdata": [{"type": 0, "length": 128, "pos": 0.0},
                                              {"type": 1, "length": 64, "pos": 0.5}]})";
const std::string DIFFICULTY = R"({"baseScore": 800, "increaseScore": 200, "baseBlock": 19,
                                   "blockGradeConfig": [{"blocks": [19, 20], "removes": [1]}]})";

// Reads only the first band, which is enough because each test pool has one band whose ticket is
// the pool's number: a result of 3 means pool 3 is loaded. No bands at all gives an empty list.
std::vector<int> PoolTypes(const DifficultyBands& bands) {
    return bands.Datas().empty() ? std::vector<int>() : bands.Datas().front().blockIDs;
}

}  // namespace

TEST(BlockTypeConfig, OnePerAppFilledOnceFromItsOwnFolder) {
    // The two folders hold 43 and 35 types, so a table shared between the apps would show up as a
    // wrong count.
    const fs::path big = dealtest::FreshDir("cat_big");
    const fs::path small = dealtest::FreshDir("cat_small");
    testsupport::WriteText(big / "blockType.json", dealtest::BarCatalogue(43));
    testsupport::WriteText(small / "blockType.json", dealtest::BarCatalogue(35));
    engine::App first(At(big));
    engine::App second(At(small));

    BlockTypeConfig& config = BlockTypeConfig::Instance(first);
    EXPECT_EQ(&config, &BlockTypeConfig::Instance(first));
    EXPECT_NE(&config, &BlockTypeConfig::Instance(second));
    EXPECT_FALSE(config.IsParsed()) << "made empty; the start-up step fills it";

    config.ParseType();
    // Without a guard the second call would leave 86 types.
    config.ParseType();
    EXPECT_EQ(config.Catalogue().Count(), 43) << "a second ParseType must not append again";
    EXPECT_EQ(config.GetTypeData(42)->coords.size(),
              static_cast<std::size_t>(dealtest::BarLength(42)));
    // Valid types run from 0 to 42. Asking just past either end gives an empty optional and does
    // not throw.
    EXPECT_FALSE(config.GetTypeData(43).has_value());
    EXPECT_FALSE(config.GetTypeData(-1).has_value());

    // A reader before the start-up step fills it itself.
    EXPECT_EQ(BlockTypeConfig::Instance(second).DataList().size(), 35u);
    EXPECT_TRUE(BlockTypeConfig::Instance(second).IsParsed());
}

TEST(DifficultyConfig, ValuesOnceAndThePoolToolOnFirstUse) {
    const fs::path dir = dealtest::FreshDir("difficulty");
    testsupport::WriteText(dir / "DifficultyConfig.json", DIFFICULTY);
    // Each pool is one band from 0 with an open end, holding its own number as ticket, so any
    // score from 0 up tells which pool is in use.
    for (int pool : {1, 2, 3}) {
        dealtest::WritePool(dir, pool, dealtest::Pool({dealtest::Band(pool, 0, -1, {pool})}));
    }
    engine::App app(At(dir));
    // Must be set before the first DiffTool call, which is what puts the number back to 1.
    app.Extension<WoodConfig>().diffConfigType = 3;

    DifficultyConfig& config = DifficultyConfig::Instance(app);
    EXPECT_EQ(&config, &DifficultyConfig::Instance(app));
    EXPECT_FALSE(config.IsParsed());
    config.ParseData();
    EXPECT_EQ(config.Data().baseScore, 800);
    EXPECT_EQ(config.Data().increaseScore, 200);
    EXPECT_EQ(config.Data().baseBlock, 19);
    EXPECT_EQ(config.Data().blockGradeConfig.size(), 1u);

    // The first call makes the tool and loads pool 1; later calls hand back the same object.
    newDifficultTool& tool = config.DiffTool();
    EXPECT_EQ(&tool, &config.DiffTool());
    EXPECT_EQ(app.Extension<WoodConfig>().diffConfigType, 1) << "any pool number starts as 1";
    EXPECT_EQ(PoolTypes(tool.Datas()), std::vector<int>{1});

    // The developer overlay steps the number and switches; 0 keeps the pool.
    const std::vector<std::pair<int, int>> steps = {{2, 2}, {3, 3}, {2, 2}, {0, 2}, {1, 1}};
    // Each pair is the number set and the pool expected after the switch. Setting 0 after pool 2
    // leaves pool 2 in place, and the last step to 1 shows that switching still works after a 0.
    for (const auto& [number, pool] : steps) {
        app.Extension<WoodConfig>().diffConfigType = number;
        tool.SwitchJson();
        EXPECT_EQ(PoolTypes(tool.Datas()), std::vector<int>{pool}) << "number " << number;
        // A score in the open-ended band, to check that the lookup follows the switch as well as
        // the stored bands.
        EXPECT_EQ(tool.getBlockListByScore(5000), std::vector<int>{pool});
    }
}

TEST(DifficultyConfig, PoolNumberZeroReadsNoPool) {
    const fs::path dir = dealtest::FreshDir("difficulty_zero");  // no pool files at all
    engine::App app(At(dir));
    app.Extension<WoodConfig>().diffConfigType = 0;
    // With an empty folder, any attempt to read a pool would throw here.
    const newDifficultTool& tool = DifficultyConfig::Instance(app).DiffTool();
    EXPECT_TRUE(tool.Datas().Datas().empty());
    // Zero is kept, unlike other numbers, which the first use turns into 1.
    EXPECT_EQ(app.Extension<WoodConfig>().diffConfigType, 0);
}

TEST(WoodShaderConfig, OnePerAppReadOnFirstUseAndNothingKeptOnFailure) {
    const fs::path dir = dealtest::FreshDir("shades");
    engine::App app(At(dir));
    // The file does not exist yet. The same app is asked again once it does, so a half-made table
    // kept from this failure would be returned below in place of the real one.
    EXPECT_THROW(WoodShaderConfig::Instance(app), engine::ResourceError);

    testsupport::WriteText(dir / "blockShader.json", SHADES);
    const WoodShaderConfig& shades = WoodShaderConfig::Instance(app);
    EXPECT_EQ(&shades, &WoodShaderConfig::Instance(app));
    EXPECT_EQ(shades.GetData(1)->length, 64);
    EXPECT_FALSE(shades.GetData(2).has_value());
}

TEST(GameCatalogues, BadDataThrowsTheEnginesErrorNamingTheFile) {
    // One broken or missing file, the call that reads it, and the text the error must contain. The
    // file field also serves as the text to find in the error's path; the missing cases leave out
    // the extension, which matches as part of a longer path too.
    struct Case {
        const char* name;
        const char* file;
        std::string content;  // empty: the file is missing
        std::function<void(engine::App&)> load;
        const char* problem;
    };
    const auto catalogue = [](engine::App& app) { BlockTypeConfig::Instance(app).ParseType(); };
    const auto difficulty = [](engine::App& app) { DifficultyConfig::Instance(app).ParseData(); };
    // Goes straight to the pool without ParseData, so DiffTool has to work in a folder that has no
    // DifficultyConfig.json.
    const auto pool = [](engine::App& app) { DifficultyConfig::Instance(app).DiffTool(); };
    const auto shades = [](engine::App& app) { WoodShaderConfig::Instance(app); };
    // The shape of ten cells has eight with coordX 0 and two with coordX 1, one more than the
    // limit of 9.
    const std::vector<Case> cases = {
        {"missing catalogue", "blockType", "", catalogue, "no such resource"},
        {"truncated catalogue", "blockType.json", "{\"typeList\": [", catalogue, "expected JSON"},
        {"catalogue without typeList", "blockType.json", "{}", catalogue, "typeList"},
        {"shape of ten cells", "blockType.json",
         R"({"typeList": [{"type": 0, "headPosX": 0, "headPosY": 0, "coords": [
             {"coordX": 0, "coordY": 0}, {"coordX": 0, "coordY": 1}, {"coordX": 0, "coordY": 2},
             {"coordX": 0, "coordY": 3}, {"coordX": 0, "coordY": 4}, {"coordX": 0, "coordY": 5},
             {"coordX": 0, "coordY": 6}, {"coordX": 0, "coordY": 7}, {"coordX": 1, "coordY": 0},
             {"coordX": 1, "coordY": 1}]}]})",
         catalogue, "at most 9"},
        {"difficulty without baseBlock", "DifficultyConfig.json",
         R"({"baseScore": 1, "increaseScore": 2, "blockGradeConfig": []})", difficulty,
         "baseBlock"},
        {"missing pool", "json/ideas1_gameBlockCreatedata", "", pool, "no such resource"},
        {"band without blockIDs", "json/ideas1_gameBlockCreatedata.json",
         R"([{"ID": 1, "minScore": 0, "maxScore": -1}])", pool, "blockIDs"},
        {"pool that is not an array", "json/ideas1_gameBlockCreatedata.json", "{}", pool,
         "expected a JSON array"},
        {"shades without rows", "blockShader.json", R"({"rows": []})", shades, "shaderdata"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same folder name serves every case, so it has to come back empty, or a file left
        // from an earlier case could hide a missing one.
        const fs::path dir = dealtest::FreshDir("bad");
        if (!c.content.empty()) testsupport::WriteText(dir / c.file, c.content);
        engine::App app(At(dir));
        // Only ResourceError is caught. Another exception type would leave the loop and fail the
        // test, so this also checks that reading faults arrive as the engine's error.
        try {
            c.load(app);
            ADD_FAILURE() << "accepted";
        } catch (const engine::ResourceError& e) {
            EXPECT_NE(e.Path().find(c.file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST(CatalogueChecks, CatchTheFaultsTheReaderLetsThrough) {
    // The shipped catalogue must have no problems to begin with; only then can a problem found
    // below be put down to the edit.
    const nlohmann::json shipped =
        TextFile::ReadJson(fs::path(TESSAROO_RESOURCE_DIR) / "blockType.json");
    ASSERT_TRUE(CatalogueChecks::Problems(ShapeCatalogue::Parse(shipped, "shipped")).empty());

    struct Case {
        const char* name;
        std::function<void(nlohmann::json& typeList)> edit;
        const char* problem;
    };
    // Every edit leaves JSON that still parses into a catalogue, so only the checks can notice it.
    // The first keeps types 0 to 29 and drops the rest.
    const std::vector<Case> cases = {
        {"too few types", [](nlohmann::json& l) { l.erase(l.begin() + 30, l.end()); }, "30 types"},
        {"head cell missing",
         [](nlohmann::json& l) {
             // Moving all cells by the same 10 keeps the shape as it was but leaves the head
             // position without a cell.
             for (auto& cell : l[12]["coords"]) cell["coordY"] = cell["coordY"].get<int>() + 10;
         },
         "type 12 lacks its head cell"},
        {"head offset off centre", [](nlohmann::json& l) { l[5]["headPosX"] = 3.0; },
         "type 5: the head offset does not centre"},
        {"type 0 grown to two cells",
         [](nlohmann::json& l) {
             // A second cell above the first, so type 0 is no longer a single cell.
             l[0]["coords"].push_back({{"coordX", 0}, {"coordY", 1}});
         },
         "type 0, the last resort"},
        {"quarter turn mapped to the wrong shape",
         [](nlohmann::json& l) { l[2]["coords"] = l[1]["coords"]; },
         "type 1 turned a quarter clockwise is not type 2"},
        {"empty shape", [](nlohmann::json& l) { l[20]["coords"] = nlohmann::json::array(); },
         "type 20 has no cells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that edits do not pile up.
        nlohmann::json edited = shipped;
        c.edit(edited["typeList"]);
        const std::vector<std::string> problems =
            CatalogueChecks::Problems(ShapeCatalogue::Parse(edited, "edited"));
        // One edit can raise several problems, so they are joined and searched for the expected
        // one; the others are allowed.
        std::string all;
        for (const std::string& p : problems) all += p + "\n";
        EXPECT_NE(all.find(c.problem), std::string::npos) << all;
    }
}

TEST(GameCatalogues, TableChecksNameTheRowOrGrade) {
    // Parse accepts the negative length and the repeated type; they come out only in Problems.
    const WoodShaderConfig shades = WoodShaderConfig::Parse(
        nlohmann::json::parse(R"({"shaderdata": [{"type": 1, "length": 5, "pos": 0},
                                                  {"type": 2, "length": -1, "pos": 0},
                                                  {"type": 1, "length": 5, "pos": 0}]})"),
        "blockShader.json");
    // Rows count from 0. Row 0 is sound and gets no line, and comparing the whole list also fixes
    // the order and rules out extra reports.
    EXPECT_EQ(shades.Problems(),
              (std::vector<std::string>{"row 1 (type 2) has a negative length",
                                        "row 2 (type 1) repeats its type; only the first row "
                                        "is read"}));
    // An empty shaderdata array loads and is then reported, whereas a file without that key
    // already fails to load.
    EXPECT_EQ(
        WoodShaderConfig::Parse(nlohmann::json::parse(R"({"shaderdata": []})"), "x").Problems(),
        std::vector<std::string>{"no shade rows"});

    // Grades count from 0 too, so the second one is blockGradeConfig[1]. With 43 types, 19 and 20
    // are in range and pass, while 43 and -1 are reported in the order they are listed.
    const fs::path dir = dealtest::FreshDir("grades");
    testsupport::WriteText(dir / "DifficultyConfig.json",
                           R"({"baseScore": 800, "increaseScore": 200, "baseBlock": 19,
                            "blockGradeConfig": [{"blocks": [19], "removes": []},
                                                 {"blocks": [20], "removes": [43, -1]}]})");
    engine::App app(At(dir));
    // No ParseData comes before this, so Problems has to see to it that the file is read.
    EXPECT_EQ(DifficultyConfig::Instance(app).Problems(43),
              (std::vector<std::string>{
                  "blockGradeConfig[1].removes names type 43, outside the catalogue",
                  "blockGradeConfig[1].removes names type -1, outside the catalogue"}));
}
