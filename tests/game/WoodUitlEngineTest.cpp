// The helpers that work on nodes, the store and the debug switch.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/store/KeyValueStore.h"
#include "game/board/WoodConfig.h"
#include "game/util/FDebugTool.h"
#include "game/util/PlaypPrefabHandler.h"
#include "game/util/WoodUitl.h"

namespace {

using namespace Tessaroo;

// The macro generates the JSON conversion in both directions. Reading demands both keys with
// matching types and throws otherwise, which the store test below relies on for its bad inputs.
struct Record {
    int day = 0;
    std::string crowns;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Record, day, crowns)
};

// Each test gets a new fixture, so a debug switch, captured log or stored value doesn't carry
// over. Since panel is initialised from app, app has to be declared first.
struct WoodUitlEngineTest : ::testing::Test {
    engine::App app{engine::AppConfig{}};
    engine::Node* panel = app.SceneRoot().AddChild("Panel");
};

TEST_F(WoodUitlEngineTest, GreyShowReachesEveryPictureBelow) {
    auto* top = panel->AddComponent<engine::Image>();
    engine::Node* label = panel->AddChild("Label");  // no picture: left alone
    auto* deep = label->AddChild("Icon")->AddComponent<engine::Image>();
    WoodUitl::GreyShow(panel, true);
    EXPECT_TRUE(top->grey);
    EXPECT_TRUE(deep->grey);
    // The walk has to pass through a node without a picture to reach Icon, and must not give that
    // node an Image on the way.
    EXPECT_EQ(label->GetComponent<engine::Image>(), nullptr);
    WoodUitl::GreyShow(panel, false);
    EXPECT_FALSE(top->grey);
    EXPECT_FALSE(deep->grey);
}

TEST_F(WoodUitlEngineTest, SetLayerReachesTheWholeSubtree) {
    // B sits two levels below the panel, so setting only direct children would not be enough.
    engine::Node* child = panel->AddChild("A")->AddChild("B");
    WoodUitl::SetLayer(panel, 10);
    EXPECT_EQ(panel->layer, 10);
    EXPECT_EQ(child->layer, 10);
}

TEST_F(WoodUitlEngineTest, DebugLineOnlyWithTheDebugSwitch) {
    engine::Log& log = app.Extension<engine::Log>();
    log.Capture();
    WoodUitl::LogError(app, "hidden");
    app.Extension<WoodConfig>().DEBUG_MODE = true;
    WoodUitl::LogError(app, "shown");
    // Comparing the whole capture proves two things at once: the line logged while the switch was
    // off left nothing, and the other gained its prefix.
    EXPECT_EQ(log.Captured(), "WoodLog:shown\n");
}

TEST_F(WoodUitlEngineTest, ErrorLinesAreNumberedPerApp) {
    app.Extension<engine::Log>().Capture();
    // L goes first to show that it uses up no number: the first E line is still 0.
    app.Extension<FDebugTool>().L("not written");
    app.Extension<FDebugTool>().E("first");
    app.Extension<FDebugTool>().E("second");
    const std::string text = app.Extension<engine::Log>().Captured();
    EXPECT_NE(text.find("0: first\n"), std::string::npos) << text;
    EXPECT_NE(text.find("1: second\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("not written"), std::string::npos);
}

TEST_F(WoodUitlEngineTest, ObjectsRoundTripThroughTheStore) {
    engine::KeyValueStore& store = app.Store();
    PlaypPrefabHandler::SaveToPlayerperfab(store, Record{12, "1,0,1"}, "record");
    const auto back = PlaypPrefabHandler::GetDataFromPlayerPerfab<Record>(store, "record");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->day, 12);
    EXPECT_EQ(back->crowns, "1,0,1");
    // The first two texts don't parse. The last two do, but one is an array and the other has a
    // string for day; all four must give an empty optional, not an exception.
    for (const char* bad : {"", "{", "[1, 2]", "{\"day\": \"twelve\"}"}) {
        EXPECT_FALSE(PlaypPrefabHandler::GetDataFromJsonstring<Record>(bad)) << bad;
    }
    // An absent key must differ from a stored default Record, whose day would be 0.
    EXPECT_FALSE(PlaypPrefabHandler::GetDataFromPlayerPerfab<Record>(store, "absent"));
}

}  // namespace
