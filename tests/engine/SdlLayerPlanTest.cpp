// Which items of a frame settle into the kept backdrop and which are drawn
// over it, and where the backdrop is drawn again when that changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/FrameSnapshot.h"
#include "engine/backend/sdl/LayerPlan.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"

namespace {

using engine::DrawItem;
using engine::DrawList;

struct SdlLayerPlanTest : ::testing::Test {
    engine::App app{engine::AppConfig{}};
    DrawList list;
    engine::FrameSnapshot snapshot;
    engine::FrameDiff diff;
    engine::LayerPlan plan;

    void SetUp() override {
        list.cameras.push_back({nullptr, {0, 0, 450, 800}, {0, 0, 0, 1}, true});
        // A background, two cells apart, and a piece drawn last.
        Add("Background", {450, 0, 0, 800, 0, 0});
        Add("CellA", {40, 0, 0, 40, 20, 400});
        Add("CellB", {40, 0, 0, 40, 300, 400});
        Add("Piece", {40, 0, 0, 40, 20, 100});
    }
    void Add(const std::string& name, engine::Affine2 transform) {
        DrawItem item;
        item.transform = transform;
        item.node = app.SceneRoot().AddChild(name);
        list.items.push_back(item);
    }
    // One drawn frame, as the window does it.
    void Frame(bool whole = false) {
        plan.Tick();
        snapshot.Compare(list, 450, 800, diff);
        plan.Plan(list, snapshot.List(), 800, diff, whole);
        snapshot.Take(list, 450, 800);
    }
    std::vector<std::uint8_t> Layers() const { return plan.InBackdrop(); }
};

TEST_F(SdlLayerPlanTest, WhatStaysStillSettlesAndWhatMovesIsDrawnOver) {
    Frame(true);
    EXPECT_TRUE(plan.BackdropWhole());
    EXPECT_EQ(Layers(), (std::vector<std::uint8_t>{0, 0, 0, 0})) << "everything is new";
    for (std::uint64_t i = 0; i < engine::LayerPlan::SETTLE_FRAMES; ++i) {
        list.items[3].transform.ty += 1;  // the piece follows the finger
        Frame();
    }
    EXPECT_EQ(Layers(), (std::vector<std::uint8_t>{1, 1, 1, 0}));
    EXPECT_TRUE(plan.BackdropRepair().Touches({20, 380, 40, 40})) << "the cells joined it";

    // A cell lights up: it leaves the backdrop, which is drawn again where it is.
    list.items[1].color.g = 0.5f;
    Frame();
    EXPECT_EQ(Layers(), (std::vector<std::uint8_t>{1, 0, 1, 0}));
    EXPECT_TRUE(plan.BackdropRepair().Touches({20, 380, 40, 40}));
    EXPECT_FALSE(plan.BackdropRepair().Touches({300, 380, 40, 40}));
}

TEST_F(SdlLayerPlanTest, AnItemOverlappingAMovingOneBelowItIsDrawnOverToo) {
    Frame(true);
    for (std::uint64_t i = 0; i < engine::LayerPlan::SETTLE_FRAMES; ++i) Frame();
    EXPECT_EQ(Layers(), (std::vector<std::uint8_t>{1, 1, 1, 1}));
    // The background changes under everything: all of it must be drawn over it.
    list.items[0].alpha = 0.5f;
    Frame();
    EXPECT_EQ(Layers(), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    // A later camera that clears keeps nothing in the backdrop.
    list.items[0].alpha = 1;
    list.cameras.push_back({nullptr, {0, 0, 450, 400}, {0, 0, 0, 1}, true});
    Frame(true);
    for (std::uint64_t i = 0; i <= engine::LayerPlan::SETTLE_FRAMES; ++i) Frame();
    EXPECT_EQ(plan.BackdropItems(), 0u);
}

// A ghost moves under settled cells: each cell leaves the backdrop once, when
// the ghost first reaches it, and stays out until the loop sleeps, so the
// backdrop is not mended again each time the ghost comes and goes.
TEST_F(SdlLayerPlanTest, ACellTheGhostPassesUnderStaysOutUntilTheLoopSleeps) {
    Frame(true);
    for (std::uint64_t i = 0; i < engine::LayerPlan::SETTLE_FRAMES; ++i) Frame();
    ASSERT_EQ(Layers(), (std::vector<std::uint8_t>{1, 1, 1, 1}));
    DrawItem ghost;
    ghost.transform = {44, 0, 0, 44, 18, 398};  // over cell A's place, a little wider
    ghost.node = app.SceneRoot().AddChild("Ghost");
    list.items.insert(list.items.begin() + 1, ghost);
    Frame();
    EXPECT_EQ(Layers(), (std::vector<std::uint8_t>{1, 0, 0, 1, 1}));
    EXPECT_TRUE(plan.BackdropRepair().Touches({20, 380, 40, 40})) << "cell A left the backdrop";

    list.items[1].transform.tx = 298;  // on to cell B
    Frame();
    EXPECT_EQ(Layers(), (std::vector<std::uint8_t>{1, 0, 0, 0, 1}));
    EXPECT_TRUE(plan.BackdropRepair().Touches({300, 380, 40, 40})) << "cell B left the backdrop";
    EXPECT_FALSE(plan.BackdropRepair().Touches({20, 380, 40, 40})) << "cell A did not come back";
    for (std::uint64_t i = 0; i <= engine::LayerPlan::SETTLE_FRAMES; ++i) {
        list.items[1].transform.tx = i % 2 ? 18 : 298;  // back and forth
        Frame();
        EXPECT_TRUE(plan.BackdropRepair().Empty()) << "frame " << i;
        EXPECT_EQ(Layers()[2], 0);
        EXPECT_EQ(Layers()[3], 0);
    }

    // The loop sleeps: everything settles, the cells too.
    EXPECT_TRUE(plan.SettleAll(snapshot.List(), 800));
    EXPECT_EQ(Layers(), (std::vector<std::uint8_t>{1, 1, 1, 1, 1}));
    EXPECT_TRUE(plan.BackdropRepair().Touches({20, 380, 40, 40}));
    EXPECT_TRUE(plan.BackdropRepair().Touches({300, 380, 40, 40}));
    // And a ghost that appears next wakes only the cell it reaches.
    list.items[1].alpha = 0.5f;
    Frame();
    EXPECT_EQ(Layers(), (std::vector<std::uint8_t>{1, 0, 1, 0, 1}));
}

}  // namespace

namespace {

TEST(SdlLayerPlanCoverTest, CellsSideBySideDoNotPullEachOtherOverTheBackdrop) {
    engine::App app{engine::AppConfig{}};
    DrawList list;
    list.cameras.push_back({nullptr, {0, 0, 450, 800}, {0, 0, 0, 1}, true});
    auto add = [&](const std::string& name, engine::Affine2 transform) {
        DrawItem item;
        item.transform = transform;
        item.node = app.SceneRoot().AddChild(name);
        list.items.push_back(item);
    };
    add("Ghost", {46.7f, 0, 0, 46.7f, 30.3f, 400.2f});  // the landing preview, drawn first
    for (int i = 0; i < 6; ++i) add("Cell", {46.7f, 0, 0, 46.7f, 30.3f + 46.7f * i, 400.2f});
    engine::FrameSnapshot snapshot;
    engine::FrameDiff diff;
    engine::LayerPlan plan;
    for (std::uint64_t frame = 0; frame <= engine::LayerPlan::SETTLE_FRAMES + 1; ++frame) {
        list.items[0].alpha = frame % 2 ? 0.5f : 0.6f;  // it pulses
        plan.Tick();
        snapshot.Compare(list, 450, 800, diff);
        plan.Plan(list, snapshot.List(), 800, diff, frame == 0);
        snapshot.Take(list, 450, 800);
    }
    // The cell under the preview comes after it; its neighbours share only an edge.
    EXPECT_EQ(plan.InBackdrop(), (std::vector<std::uint8_t>{0, 0, 1, 1, 1, 1, 1}));
    // Whole pixels as SDL fills them: neighbours do not overlap.
    const engine::Rect a = engine::FrameSnapshot::Cover(list.items[1], 800);
    const engine::Rect b = engine::FrameSnapshot::Cover(list.items[2], 800);
    EXPECT_EQ(a.x, 30);
    EXPECT_LE(a.x + a.w, b.x);
}

}  // namespace
