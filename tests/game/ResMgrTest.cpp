/*
 * Drives ResMgr through a real engine App and checks which sprite paths it hands back for a reward
 * kind or a sprite name. The path lists icon_sprites and playObj_sprites are filled first,
 * Initialize empties them, and the lookups answer from what it took in, so a path has to be in its
 * list before Initialize runs. Entries it refuses show up in Problems and in the engine log.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "game/shell/ResMgr.h"

namespace {

using Tessaroo::ResMgr;

struct ResMgrTest : ::testing::Test {
    // app comes before res because members are built in declaration order and res refers to an
    // object obtained from the App. The lambda sets the resource directory before the App is
    // constructed.
    engine::App app{[] {
        engine::AppConfig config;
        config.resourceDir = TESSAROO_RESOURCE_DIR;
        return config;
    }()};
    ResMgr& res = app.Extension<ResMgr>();
};

TEST_F(ResMgrTest, RewardKindsFindTheirIcons) {
    res.Initialize();
    EXPECT_TRUE(res.Problems().empty());
    struct Case {
        const char* type;
        std::optional<std::string> sprite;
    };
    const std::vector<Case> cases = {
        {"gold", "Sprites/icon_money"},
        {"rotate", "Sprites/rotate"},
        // Kinds with a name but no sprite in this game.
        {"heart", std::nullopt},
        {"boom", std::nullopt},
        {"three", std::nullopt},
        {"ten", std::nullopt},
        {"heartUnlimitedSeconds", std::nullopt},
        // Unknown kinds, including near misses.
        {"Gold", std::nullopt},
        {"icon_money", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(res.GetIconTmp(c.type), c.sprite) << c.type;

    // IconName gives a name even for kinds without a sprite: heart maps to icon_heartNorml here,
    // while GetIconTmp above returned nothing for it.
    EXPECT_EQ(ResMgr::IconName("heart"), "icon_heartNorml");
    EXPECT_EQ(ResMgr::IconName("boom"), "boom_pro");
    EXPECT_EQ(ResMgr::IconName("three"), "three_pro");
    EXPECT_EQ(ResMgr::IconName("ten"), "shizitu");
    EXPECT_EQ(ResMgr::IconName("heartUnlimitedSeconds"), "icon_heartUnlimit");
    EXPECT_EQ(ResMgr::IconName("coins"), "");
}

TEST_F(ResMgrTest, LookupsByNameKeepTheTwoListsApart) {
    EXPECT_EQ(res.GetIcon("icon_money"), std::nullopt) << "nothing before Initialize";
    res.playObj_sprites = {"Sprites/board", "Sprites/tray"};
    res.Initialize();
    EXPECT_TRUE(res.playObj_sprites.empty());
    EXPECT_TRUE(res.icon_sprites.empty());

    EXPECT_EQ(res.GetSprite("board"), "Sprites/board");
    EXPECT_EQ(res.GetSprite("tray"), "Sprites/tray");
    EXPECT_EQ(res.GetIcon("icon_money"), "Sprites/icon_money");
    EXPECT_EQ(res.GetSprite("icon_money"), std::nullopt) << "an icon is not a play sprite";
    EXPECT_EQ(res.GetIcon("board"), std::nullopt) << "a play sprite is not an icon";
    EXPECT_EQ(res.GetSprite("missing"), std::nullopt);
    EXPECT_EQ(res.GetIcon(""), std::nullopt);
}

TEST_F(ResMgrTest, MissingAndDuplicateSpritesAreReportedAndLeftOut) {
    // Five paths, three problems: nowhere is absent, the second icon_money repeats a name, and the
    // rotate path starts with ../; icon_money and board stay usable.
    res.icon_sprites = {"Sprites/icon_money", "Sprites/nowhere", "Sprites/board",
                        "Sprites/icon_money", "../Sprites/rotate"};
    // Capture starts before Initialize so that the messages it logs end up in the captured text.
    app.Extension<engine::Log>().Capture();
    res.Initialize();
    const std::string reported = app.Extension<engine::Log>().Captured();
    ASSERT_EQ(res.Problems().size(), 3u) << reported;
    EXPECT_NE(reported.find("Sprites/nowhere"), std::string::npos) << reported;
    EXPECT_NE(reported.find("a second sprite named \"icon_money\""), std::string::npos) << reported;
    EXPECT_NE(reported.find("../Sprites/rotate"), std::string::npos) << reported;
    EXPECT_EQ(res.GetIcon("icon_money"), "Sprites/icon_money") << "the first of a name is kept";
    EXPECT_EQ(res.GetIcon("board"), "Sprites/board");
    EXPECT_EQ(res.GetIcon("nowhere"), std::nullopt);
    EXPECT_EQ(res.GetIcon("rotate"), std::nullopt);
}

}  // namespace
