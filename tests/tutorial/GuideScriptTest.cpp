// The shipped tutorial played by the board's own rules: every step's piece
// reaches its allowed cells and makes the clear its tip promises, the finger
// points where the piece and its cells are, and step 3 hands over a board
// the first classic round can play on.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/App.h"
#include "game/board/BlockTypeConfig.h"
#include "game/board/BoardGeometry.h"
#include "game/board/BoardMask.h"
#include "game/round/ScreenFit.h"
#include "game/tutorial/GuideConfig.h"
#include "game/tutorial/GuideManager.h"
#include "game/util/TextFile.h"

namespace {

using Tessaroo::BoardMask;
using Tessaroo::Coord;
using Tessaroo::CoordList;
using Tessaroo::StepData;

// Cuts at commas and keeps empty entries between them, but a trailing comma adds none: "-1,7,-1"
// gives three entries, "1," gives one and an empty text gives none. The views point into the
// caller's text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> entries;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        entries.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return entries;
}

// Entry k becomes bit k, the same index Coord::FromIndex takes: "0,1,1" gives binary 110, which is
// 6. Only an exact "1" fills a cell, missing entries stay empty, and entries past the 64th are
// left out because a shift by 64 is undefined.
std::uint64_t BoardBits(std::string_view text) {
    std::uint64_t bits = 0;
    const std::vector<std::string_view> entries = Split(text);
    for (std::size_t k = 0; k < entries.size() && k < 64; ++k) {
        if (entries[k] == "1") bits |= std::uint64_t{1} << k;
    }
    return bits;
}

std::vector<int> TrayTypes(std::string_view text) {
    std::vector<int> types;
    for (std::string_view entry : Split(text)) {
        // from_chars leaves the value alone when it cannot read a number, so such an entry stays
        // -1. It still takes its place in the list, which keeps the index equal to the tray slot.
        int type = -1;
        std::from_chars(entry.data(), entry.data() + entry.size(), type);
        types.push_back(type);
    }
    return types;
}

// A node of a scene file by its path of names.
const nlohmann::json& SceneNode(const nlohmann::json& scene, const std::string& path) {
    // Goes down one name per pass. For the last name find gives npos, which min turns into the
    // path's length, so begin ends up past it and the loop stops. If siblings share a name, the
    // last one is taken. The result refers into the scene, which must stay alive.
    const nlohmann::json* node = &scene;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        const std::size_t slash = std::min(path.find('/', begin), path.size());
        const std::string name = path.substr(begin, slash - begin);
        const nlohmann::json* next = nullptr;
        for (const nlohmann::json& child : node->at("children")) {
            if (child.value("name", "") == name) next = &child;
        }
        if (!next) throw std::runtime_error("Scenes/Game.json: no node " + path);
        node = next;
        begin = slash + 1;
    }
    return *node;
}

float OrthographicSize(const nlohmann::json& scene, const std::string& camera) {
    // Relies on the camera being the node's first component; at() throws if the entry or its size
    // is absent, so a changed scene fails loudly.
    return SceneNode(scene, camera).at("components").at(0).at("orthographicSize").get<float>();
}

// Where the game scene puts the board, the tray slots and the hold box, in
// the tutorial driver's space (centerNode's).
struct Layout {
    float boardX = 0, boardY = 0;
    float slotX[4] = {};  // the hold box last
    float holdBoxX = 0, holdBoxY = 0;

    static Layout FromGameScene() {
        const nlohmann::json scene =
            Tessaroo::TextFile::ReadJson(std::string(TESSAROO_RESOURCE_DIR) + "/Scenes/Game.json");
        Layout layout;
        const nlohmann::json& board = SceneNode(scene, "Canvas/centerNode/blockBoard");
        layout.boardX = board.at("position").at(0).get<float>();
        layout.boardY = board.at("position").at(1).get<float>();
        const nlohmann::json& holdBox = SceneNode(scene, "Canvas/centerNode/holdBox");
        layout.holdBoxX = holdBox.at("position").at(0).get<float>();
        layout.holdBoxY = holdBox.at("position").at(1).get<float>();
        // The pieces' camera sees the same screen in its own units, and the
        // round shrinks centerNode, not the pieces' node.
        const float perUnit = OrthographicSize(scene, "MainCamera") /
                              OrthographicSize(scene, "TouchCamera") /
                              Tessaroo::ScreenFit::CENTER_SCALE;
        const char* slots[] = {"Slot0", "Slot1", "Slot2"};
        for (int i = 0; i < 3; ++i) {
            const nlohmann::json& slot =
                SceneNode(scene, std::string("woodNode/Holders/") + slots[i]);
            // Brings a slot's x from the pieces' units into centerNode's. With made-up camera
            // sizes 10 and 5 and a scale of 0.5, perUnit would be 10 / 5 / 0.5 = 4, and a slot at
            // 3 would land at 12. Only x is converted, as only x is compared.
            layout.slotX[i] = slot.at("position").at(0).get<float>() * perUnit;
        }
        // The hold box counts as slot 3, so the hint test can index all four starting places
        // alike.
        layout.slotX[3] = layout.holdBoxX;
        return layout;
    }
};

struct Placement {
    int slot;
    int type;
    CoordList cells;
};

bool Allowed(const StepData& step, Coord cell) {
    return std::find(step.validCoords.begin(), step.validCoords.end(), cell) !=
           step.validCoords.end();
}

// Every way a tray piece of the step can go down under the tutorial's rule:
// the cells free and every one of them allowed.
std::vector<Placement> AllowedPlacements(const BoardMask& board, const StepData& step,
                                         const Tessaroo::ShapeCatalogue& shapes) {
    std::vector<Placement> found;
    const std::vector<int> tray = TrayTypes(step.blockInfo);
    for (int slot = 0; slot < 3 && slot < static_cast<int>(tray.size()); ++slot) {
        const Tessaroo::PieceShape* shape = shapes.Shape(tray[static_cast<std::size_t>(slot)]);
        // An entry of -1 names no shape: that slot is empty in this step.
        if (!shape) continue;
        for (int k = 0; k < 64; ++k) {
            const Coord head = Coord::FromIndex(k);
            if (!board.FitsAt(*shape, head)) continue;
            const CoordList cells = shape->At(head);
            if (std::all_of(cells.begin(), cells.end(),
                            [&](Coord c) { return Allowed(step, c); })) {
                // The slot is part of a placement, so the same piece dealt in two slots counts as
                // two ways to play.
                found.push_back({slot, tray[static_cast<std::size_t>(slot)], cells});
            }
        }
    }
    return found;
}

// The line bounds are inclusive: step 2 may clear one line or two.
struct Promise {
    int step;
    const char* tip;
    int minLines, maxLines;
};

TEST(GuideScriptTest, EveryStepCanBePlayedAndClearsWhatItsTipPromises) {
    engine::App app(engine::AppConfig{.resourceDir = TESSAROO_RESOURCE_DIR});
    Tessaroo::GuideConfig& config = Tessaroo::GuideConfig::Instance(app);
    const Tessaroo::ShapeCatalogue& shapes = Tessaroo::BlockTypeConfig::Instance(app).Catalogue();
    const Layout layout = Layout::FromGameScene();
    const Promise promises[] = {
        {1, "a single line", 1, 1},
        {2, "a combo: the second clearing drop in a row", 1, 2},
        {3, "a big clear of several lines at once", 3, 16},
    };

    std::vector<int> chain;
    // Follows nextStep until the script has no such step. The cap of 10 ends the walk if the
    // script's steps ever form a circle.
    for (int step = Tessaroo::GuideManager::FIRST_STEP;
         config.GetStepData(step) && chain.size() < 10; step = config.GetStepData(step)->nextStep) {
        chain.push_back(step);
    }
    // Fatal on purpose: the loop below dereferences the data of steps 1 to 3 without checking
    // again.
    ASSERT_EQ(chain, (std::vector<int>{1, 2, 3}));

    // One board serves all the steps, so what a clear leaves behind is carried into the next step
    // as it would be in play.
    BoardMask board;
    int lastLines = 0;
    for (const Promise& promise : promises) {
        SCOPED_TRACE("step " + std::to_string(promise.step) + ": " + promise.tip);
        const StepData& step = *config.GetStepData(promise.step);
        const std::uint64_t scripted = BoardBits(step.boardInfo);
        // A step only adds cells, so what is left of the last one must be in its picture.
        EXPECT_EQ(board.Occupied() & ~scripted, 0u) << "cells left over from the step before";
        // The step is played on the union of leftovers and scripted cells. When the check above
        // holds, that is exactly the scripted picture.
        board = BoardMask::FromMasks(board.Occupied() | scripted);

        const std::vector<Placement> placements = AllowedPlacements(board, step, shapes);
        ASSERT_EQ(placements.size(), 1u) << "exactly one way to play the step";
        const Placement& play = placements.front();
        // Every cell of the placement is already known to be allowed, so equal sizes mean that no
        // allowed cell lies outside the piece.
        EXPECT_EQ(play.cells.size(), step.validCoords.size()) << "the hints are the piece's cells";

        // The finger should aim at the middle of the piece, taken as the mean of its cell centres.
        // These are relative to the board, so the board's own position is added before comparing.
        float sumX = 0, sumY = 0;
        for (Coord cell : play.cells) {
            const auto pos = Tessaroo::BoardGeometry::GetPosByCoords(cell);
            sumX += pos.x;
            sumY += pos.y;
        }
        const auto count = static_cast<float>(play.cells.size());
        EXPECT_NEAR(step.area1.x, layout.boardX + sumX / count, 0.5f) << "finger drops there";
        EXPECT_NEAR(step.area1.y, layout.boardY + sumY / count, 0.5f);
        // Only x is checked for the pick-up, because the finger takes its height from the tray and
        // not from the script.
        EXPECT_NEAR(step.area2.x, layout.slotX[play.slot], 1.5f) << "finger picks up there";

        // Drop changes the board as well as counting lines; the cells that survive here are the
        // leftovers the next pass checks.
        const Tessaroo::ClearResult result = board.Drop(play.cells);
        EXPECT_GE(result.lines, promise.minLines);
        EXPECT_LE(result.lines, promise.maxLines);
        if (promise.step == 2) {
            EXPECT_GE(lastLines, 1) << "a combo needs the clear before it";
        }
        if (promise.step == 3) {
            EXPECT_GT(result.lines, lastLines) << "the biggest clear comes last";
        }
        lastLines = result.lines;
    }

    // The classic round fills the empty cells from step 3's board and deals
    // step 3's pieces: the same position again, and something fits.
    const StepData& handOver = *config.GetStepData(Tessaroo::GuideManager::HAND_OVER_STEP);
    const std::uint64_t start = board.Occupied() | BoardBits(handOver.boardInfo);
    // Adding the scripted cells must give the script's picture and nothing more, so no cell left
    // by step 3's clear may lie outside it.
    EXPECT_EQ(start, BoardBits(handOver.boardInfo));
    const BoardMask classic = BoardMask::FromMasks(start);
    bool anyFits = false;
    for (int type : TrayTypes(handOver.blockInfo)) {
        if (const Tessaroo::PieceShape* shape = shapes.Shape(type)) {
            // One piece that fits is enough; empty slots have no shape and are passed over.
            anyFits = anyFits || classic.CanPlace(*shape);
        }
    }
    EXPECT_TRUE(anyFits) << "the first classic round would end at once";
}

TEST(GuideScriptTest, HoldBoxHintsGoFromTheirSlotToTheHoldBox) {
    engine::App app(engine::AppConfig{.resourceDir = TESSAROO_RESOURCE_DIR});
    Tessaroo::GuideConfig& config = Tessaroo::GuideConfig::Instance(app);
    const Layout layout = Layout::FromGameScene();
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        // Each hint's step number is the base plus the slot. Slot 3 starts at the hold box itself,
        // so its pick-up and its target share the same x.
        const StepData* hint =
            config.GetStepData(Tessaroo::GuideManager::TEMP_BOX_STEP_BASE + slot);
        ASSERT_NE(hint, nullptr);
        EXPECT_NEAR(hint->area1.x, layout.holdBoxX, 0.5f);
        EXPECT_NEAR(hint->area1.y, layout.holdBoxY, 0.5f);
        EXPECT_NEAR(hint->area2.x, layout.slotX[slot], 1.5f);
    }
}

}  // namespace
