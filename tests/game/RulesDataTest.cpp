/*
 * Loads the difficulty and wood shade tables, from the shipped resources and from small inline
 * JSON texts, and checks both the values and the refusals. Load reads from the resource directory,
 * while Parse takes ready JSON plus a source name for error messages. Input lacking a required
 * member has to end in a DataError.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/board/WoodShaderConfig.h"
#include "game/dealing/DiffData.h"
#include "game/util/DataError.h"

using namespace Tessaroo;

TEST(DifficultyFile, ShippedFileLoads) {
    const DiffData data = DiffData::Load(TESSAROO_RESOURCE_DIR);
    EXPECT_EQ(data.baseScore, 800);
    EXPECT_EQ(data.increaseScore, 200);
    EXPECT_EQ(data.baseBlock, 19);
    ASSERT_FALSE(data.blockGradeConfig.empty());
    EXPECT_EQ(data.blockGradeConfig[0].blocks, (std::vector<int>{19, 20}));
}

TEST(DifficultyFile, MissingMemberNamesTheSource) {
    try {
        DiffData::Parse(nlohmann::json::parse(R"({"baseScore": 1, "increaseScore": 2,
                                                   "blockGradeConfig": []})"),
                        "DifficultyConfig.json");
        // Reached only when Parse returns normally; without it a file lacking baseBlock would pass
        // the test unnoticed.
        ADD_FAILURE() << "accepted a file without baseBlock";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("DifficultyConfig.json: "), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("baseBlock"), std::string::npos) << e.what();
    }
}

TEST(WoodShadeTable, ShippedFileLoadsAndLooksUpByType) {
    const WoodShaderConfig config = WoodShaderConfig::Load(TESSAROO_RESOURCE_DIR);
    ASSERT_FALSE(config.Shaders().empty());
    // The lookup goes by the type value, not by row number, and yields an empty optional for a
    // type with no row, as for -1 below.
    const auto shade = config.GetData(3);
    ASSERT_TRUE(shade.has_value());
    EXPECT_EQ(shade->type, 3);
    EXPECT_FALSE(config.GetData(-1).has_value());
}

TEST(WoodShadeTable, FirstRowOfATypeWins) {
    const WoodShaderConfig config = WoodShaderConfig::Parse(
        nlohmann::json::parse(R"({"shaderdata": [{"type": 2, "length": 10, "pos": 0.5},
                                                  {"type": 2, "length": 20, "pos": 0.7}]})"),
        "blockShader.json");
    // Both rows have type 2, with lengths 10 and 20, so a result of 10 shows the earlier row was
    // kept.
    EXPECT_EQ(config.GetData(2)->length, 10);
    EXPECT_THROW(
        WoodShaderConfig::Parse(nlohmann::json::parse(R"({"rows": []})"), "blockShader.json"),
        DataError);
    EXPECT_THROW(WoodShaderConfig::Parse(
                     nlohmann::json::parse(R"({"shaderdata": [{"type": 2, "pos": 0.5}]})"),
                     "blockShader.json"),
                 DataError);
}
