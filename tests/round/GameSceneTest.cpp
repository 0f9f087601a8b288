// The Game scene as shipped: the door, the deal, a drop by pointer, and the
// layout on screens of any shape.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/input/Button.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Renderer.h"
#include "engine/store/KeyValueStore.h"
#include "game/board/BoardGeometry.h"
#include "game/board/GridPool.h"
#include "game/board/WoodGrid.h"
#include "game/util/SoundSink.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using roundtest::GameScene;
using roundtest::STEP;

constexpr const char* DOOR = "Canvas/centerNode/doorAni";
constexpr const char* SETTINGS = "Canvas/centerNode/Top/btnSettings";
constexpr const char* SCORE = "Canvas/centerNode/Top/goCurScoreCommon/curScoreCommmon";
constexpr double DOOR_OPEN_LENGTH = 0.7;

bool SettingsEnabled(const GameScene& scene) {
    return scene.Node(SETTINGS)->GetComponent<engine::Button>()->interactable;
}

int MoveDoorCount(GameScene& scene) {
    return scene.app.Extension<Tessaroo::SoundSink>().Count(Tessaroo::AudioIndex::MoveDoor);
}

TEST(GameSceneTest, DoorOpensWithItsSoundThenTheTrayIsDealt) {
    GameScene scene;
    ASSERT_NE(scene.round, nullptr);
    EXPECT_TRUE(scene.Node(DOOR)->ActiveInHierarchy());
    EXPECT_FALSE(SettingsEnabled(scene));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(scene.Block(i)->IsEmpty()) << i;

    scene.RunFor(0.1);
    EXPECT_EQ(MoveDoorCount(scene), 1);
    EXPECT_FALSE(SettingsEnabled(scene));
    EXPECT_FALSE(scene.TrayFilled());

    const double filledAt = scene.RunUntilTrayFilled();
    // The deal may come no earlier than the door's 0.7 s and at most two frames later, so between
    // 0.7 and about 0.733 s. The 1e-6 absorbs rounding in the summed steps.
    EXPECT_GE(filledAt, DOOR_OPEN_LENGTH - 1e-6);
    EXPECT_LE(filledAt, DOOR_OPEN_LENGTH + 2 * STEP + 1e-6);
    EXPECT_FALSE(scene.Node(DOOR)->ActiveInHierarchy());
    EXPECT_TRUE(SettingsEnabled(scene));
    EXPECT_TRUE(scene.Block(3)->IsEmpty()) << "a deal never fills the hold box";
    EXPECT_EQ(MoveDoorCount(scene), 1);
    EXPECT_EQ(scene.TextOf(SCORE), "0");
    // Nothing is seeded in this test, so 300 is the balance a new player starts with.
    EXPECT_EQ(scene.TextOf("Canvas/centerNode/Top/txtGold"), "300");
}

TEST(GameSceneTest, CoinsAndBestScoreComeFromThePlayerData) {
    GameScene scene(450, 800, [](engine::App& app) {
        app.Store().SetInt("ClassicBestScore", 120);
        app.Store().SetInt("Gold", 45);
    });
    scene.RunUntilTrayFilled();
    const std::string best = "Canvas/centerNode/Top/goBestScoreCommon/bestScoreText";
    EXPECT_EQ(scene.TextOf("Canvas/centerNode/Top/txtGold"), "45");
    EXPECT_EQ(scene.TextOf(best), "120");
    const engine::Color brown = scene.Node(best)->GetComponent<engine::Text>()->color;
    // The tolerance of 0.001 is below one 8-bit colour step, 1/255 or about 0.0039, so a channel
    // off by one fails.
    EXPECT_NEAR(brown.r, 88 / 255.0f, 1e-3f);
    EXPECT_NEAR(brown.g, 45 / 255.0f, 1e-3f);
    EXPECT_NEAR(brown.b, 23 / 255.0f, 1e-3f);
    EXPECT_FALSE(scene.Node("Canvas/centerNode/Top/goCrown")->ActiveSelf());
}

// Where the board frame shows a cell and where the wooden cell lying on it
// shows must be the same pixels, through two different cameras.
engine::Vec2 Cell2D(const GameScene& scene, Tessaroo::Coord c, float dx = 0, float dy = 0) {
    const Tessaroo::BlockBoard* board = scene.round->blockBoard;
    const Tessaroo::Float3 p = Tessaroo::BoardGeometry::GetPosByCoords(c);
    // dx and dy of -1 to 1 move the point up to 41.5 units from the cell's centre towards its
    // edges, so callers can compare corners as well as centres.
    const engine::Vec3 world =
        board->GetNode()->LocalToWorld().TransformPoint({p.x + dx * 41.5f, p.y + dy * 41.5f, 0});
    return scene.round->mainCamera->WorldToScreenPoint(world);
}

// Finds the same spot on the 3D side, through blockNode and blockCamera instead of the board's own
// node and mainCamera. The 0.3 here and the 41.5 in Cell2D express one offset in two units and
// must change together, or corners would part while centres still match.
engine::Vec2 Cell3D(const GameScene& scene, Tessaroo::Coord c, float dx = 0, float dy = 0) {
    const Tessaroo::BlockBoard* board = scene.round->blockBoard;
    const Tessaroo::Float3 p = Tessaroo::BoardGeometry::GetPosByCoords3D(c);
    const engine::Vec3 world =
        board->blockNode->LocalToWorld().TransformPoint({p.x + dx * 0.3f, p.y + dy * 0.3f, 0});
    return scene.round->blockCamera->WorldToScreenPoint(world);
}

bool Inside(engine::Rect inner, float width, float height) {
    constexpr float SLACK = 0.5f;
    return inner.x >= -SLACK && inner.y >= -SLACK && inner.x + inner.w <= width + SLACK &&
           inner.y + inner.h <= height + SLACK;
}

struct ScreenCase {
    int width, height;
};

class GameSceneLayoutTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(GameSceneLayoutTest, BoardAndPiecesShareTheirPixelsAndStayOnScreen) {
    const ScreenCase c = GetParam();
    GameScene scene(c.width, c.height);
    const auto w = static_cast<float>(c.width);
    const auto h = static_cast<float>(c.height);
    // (0, 0) and (7, 7) are the far ends of the board. (3, 5) lies off the diagonal, so x and y
    // swapped in one of the two mappings would show there.
    for (Tessaroo::Coord cell :
         {Tessaroo::Coord{0, 0}, Tessaroo::Coord{7, 7}, Tessaroo::Coord{3, 5}}) {
        // A centre alone checks position; the two opposite corners also catch a difference in
        // scale.
        for (auto [dx, dy] : {std::pair{0.f, 0.f}, std::pair{1.f, 1.f}, std::pair{-1.f, -1.f}}) {
            const engine::Vec2 a = Cell2D(scene, cell, dx, dy);
            const engine::Vec2 b = Cell3D(scene, cell, dx, dy);
            EXPECT_NEAR(a.x, b.x, 0.5f) << cell.x << "," << cell.y;
            EXPECT_NEAR(a.y, b.y, 0.5f) << cell.x << "," << cell.y;
        }
    }
    engine::Renderer& renderer = scene.app.GetRenderer();
    const char* onScreen[] = {"Canvas/centerNode/boardFrame",
                              "Canvas/centerNode/tray",
                              "Canvas/centerNode/holdBox",
                              SETTINGS,
                              "Canvas/centerNode/goRotatePanel/btnRotate",
                              "Canvas/centerNode/Top/goCurScoreCommon"};
    for (const char* path : onScreen) {
        const auto rect = renderer.ScreenRectOf(*scene.Node(path));
        ASSERT_TRUE(rect) << path;
        EXPECT_TRUE(Inside(*rect, w, h))
            << path << " at " << rect->x << "," << rect->y << " " << rect->w << "x" << rect->h;
    }
    // Each holder's touch area lies over its picture: the tray for 0 to 2, the hold box for 3.
    const auto tray = *renderer.ScreenRectOf(*scene.Node("Canvas/centerNode/tray"));
    // The loop above has asserted a rectangle for both the tray and the hold box, so these
    // dereferences have a value.
    const auto box = *renderer.ScreenRectOf(*scene.Node("Canvas/centerNode/holdBox"));
    for (int i = 0; i < 4; ++i) {
        const auto r = renderer.ScreenRectOf(*scene.Block(i)->GetNode());
        ASSERT_TRUE(r) << i;
        const engine::Rect under = i < 3 ? tray : box;
        const float cx = r->x + r->w / 2, cy = r->y + r->h / 2;
        EXPECT_TRUE(cx > under.x && cx < under.x + under.w && cy > under.y &&
                    cy < under.y + under.h)
            << "holder " << i;
    }
    // TempBoxPos is in screen pixels, the space pointer events use, which is why the hold box test
    // can feed it to the input router without a camera.
    EXPECT_NEAR(scene.round->TempBoxPos().x, box.x + box.w / 2, 0.5f);
    EXPECT_NEAR(scene.round->TempBoxPos().y, box.y + box.h / 2, 0.5f);
}

// The first two share the 9:16 shape at different sizes. The others are taller, wider than high,
// or in between, so both width and height get to be the tight side.
INSTANTIATE_TEST_SUITE_P(Screens, GameSceneLayoutTest,
                         ::testing::Values(ScreenCase{450, 800}, ScreenCase{720, 1280},
                                           ScreenCase{1080, 2340}, ScreenCase{1280, 800},
                                           ScreenCase{600, 800}, ScreenCase{400, 1280}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // size is joined with an x, as in 1080x2340.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(GameSceneTest, ResizedWindowLaysTheSceneOutAgain) {
    GameScene scene(450, 800);
    scene.RunUntilTrayFilled();
    scene.RunFor(0.4);
    scene.app.SetScreenSize(1080, 2340);
    scene.Frames(1);
    // A scene opened at 1080 by 2340 has the same 0.738, so one frame after the resize the layout
    // must match a fresh start.
    EXPECT_NEAR(scene.round->centerNode->localScale.y, 0.738f, 0.001f);
    const engine::Vec2 a = Cell2D(scene, {7, 0}, -1, -1);
    const engine::Vec2 b = Cell3D(scene, {7, 0}, -1, -1);
    EXPECT_NEAR(a.x, b.x, 0.5f);
    EXPECT_NEAR(a.y, b.y, 0.5f);
    // The dealt pieces moved with their slots.
    for (int i = 0; i < 3; ++i) {
        // The piece hangs on blockTransform, apart from the holder's node, so it could stay behind
        // when the slot moves. Both go through touchCamera to be compared in pixels.
        Tessaroo::WoodBlock* block = scene.Block(i);
        const engine::Vec2 slot =
            block->touchCamera->WorldToScreenPoint(block->GetNode()->WorldPosition());
        const engine::Vec2 piece =
            block->touchCamera->WorldToScreenPoint(block->blockTransform->WorldPosition());
        EXPECT_NEAR(slot.x, piece.x, 0.5f) << i;
        EXPECT_NEAR(slot.y, piece.y, 0.5f) << i;
    }
}

TEST(GameSceneTest, TallScreenShrinksCentreAndPieceArea) {
    // The aspect 1080/2340 is about 0.4615, which is 0.8205 of the 0.5625 of 720 by 1280. Applied
    // to the reference scales 1.0 and 0.9, that ratio gives the expected 0.8205 and about 0.738.
    GameScene scene(1080, 2340);
    EXPECT_NEAR(scene.round->centerNode->localScale.y, 0.738f, 0.001f);
    EXPECT_NEAR(scene.round->woodNode->localScale.y, 0.8205f, 0.0005f);
    GameScene reference(720, 1280);
    EXPECT_FLOAT_EQ(reference.round->centerNode->localScale.y, 0.9f);
    EXPECT_FLOAT_EQ(reference.round->woodNode->localScale.y, 1.0f);
}

// A finger's drag from a tray slot to the board, lifted as the piece is.
void DragToBoardCentre(GameScene& scene, int index) {
    Tessaroo::WoodBlock* block = scene.Block(index);
    const engine::Vec2 from =
        block->touchCamera->WorldToScreenPoint(block->GetNode()->WorldPosition());
    // With eight columns and rows the middle falls between 3 and 4, so it is a corner of cell (4,
    // 4) and not a cell centre.
    const engine::Vec2 centre = Cell2D(scene, {4, 4}, -1, 1);  // the board's middle point
    // A dragged piece floats above the finger by GetExtraPos().y world units. Turned into pixels
    // and taken off the target, this puts the piece, and not the finger, over the board's middle.
    const float lift = block->GetExtraPos().y * block->blockCamera->PixelsPerUnit();
    const engine::Vec2 to{centre.x, centre.y - lift};
    engine::InputRouter& input = scene.app.Input();
    input.PointerDown(0, from);
    scene.Frames(1);
    // t runs from 0.1 to 1.0 with a frame after each move, so the last move lands exactly on the
    // point where the finger is lifted.
    for (int k = 1; k <= 10; ++k) {
        const float t = static_cast<float>(k) / 10;
        input.PointerMove(0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        scene.Frames(1);
    }
    scene.RunFor(0.2);
    input.PointerUp(0, to);
    scene.Frames(1);
}

TEST(GameSceneTest, DraggedPieceLandsOnTheBoardAndScoresItsCells) {
    GameScene scene;
    scene.RunUntilTrayFilled();
    scene.RunFor(0.4);  // past the grow-in, which ignores touches
    const std::size_t cells = scene.Block(0)->GetGridsList().size();
    // Without this guard a holder with no cells would let the count and score checks below pass as
    // 0 against 0.
    ASSERT_GT(cells, 0u);

    DragToBoardCentre(scene, 0);
    EXPECT_TRUE(scene.Block(0)->IsEmpty());
    // The mask has one bit per occupied cell, so its bit count must equal the piece's size, read
    // earlier because the drop empties the holder.
    EXPECT_EQ(std::popcount(scene.round->blockBoard->Mask().Occupied()), static_cast<int>(cells));
    EXPECT_EQ(scene.round->GetCurScore(), static_cast<int>(cells));
    EXPECT_EQ(scene.round->StepThisRound(), 1);
    EXPECT_EQ(scene.TextOf(SCORE), "0") << "the shown score counts up";
    scene.RunFor(0.3 + STEP);
    EXPECT_EQ(scene.TextOf(SCORE), std::to_string(cells));
    // The board's cells sit where the preview said, on the 3D cell frame.
    for (const auto& row : scene.round->blockBoard->GetGridList())
        for (const Tessaroo::WoodGrid* grid : row)
            if (grid) {
                EXPECT_EQ(grid->GetNode()->Parent(), scene.round->blockBoard->blockNode);
            }
}

TEST(GameSceneTest, DropOffTheBoardGlidesBack) {
    GameScene scene;
    scene.RunUntilTrayFilled();
    scene.RunFor(0.4);
    Tessaroo::WoodBlock* block = scene.Block(1);
    const std::size_t cells = block->GetGridsList().size();
    const engine::Vec2 from =
        block->touchCamera->WorldToScreenPoint(block->GetNode()->WorldPosition());
    engine::InputRouter& input = scene.app.Input();
    input.PointerDown(0, from);
    scene.Frames(1);
    // Five pixels leave the piece by its slot and off the board, so the release finds no cell to
    // land on and the piece has to return whole.
    input.PointerMove(0, {from.x, from.y + 5});
    scene.Frames(1);
    input.PointerUp(0, {from.x, from.y + 5});
    scene.RunFor(block->actionTime + 2 * STEP);
    EXPECT_EQ(block->GetGridsList().size(), cells);
    EXPECT_EQ(scene.round->GetCurScore(), 0);
    EXPECT_EQ(scene.app.Extension<Tessaroo::SoundSink>().Count(Tessaroo::AudioIndex::DropBack), 1);
}

TEST(GameSceneTest, PieceReleasedOverTheLitHoldBoxIsParkedThere) {
    GameScene scene;
    scene.RunUntilTrayFilled();
    scene.RunFor(0.4);
    Tessaroo::WoodBlock* block = scene.Block(2);
    const int type = block->BlockType();
    const engine::Vec2 from =
        block->touchCamera->WorldToScreenPoint(block->GetNode()->WorldPosition());
    const engine::Vec3 box3 = scene.round->TempBoxPos();
    const engine::Vec2 box{box3.x, box3.y};
    engine::Node* lit = scene.Node("Canvas/centerNode/holdBox/imgTempBoxEnable");
    engine::InputRouter& input = scene.app.Input();
    input.PointerDown(0, from);
    scene.Frames(1);
    // The first stop proves that dragging alone does not light the box; only the later move onto
    // it does.
    input.PointerMove(0, {from.x - 150, from.y});  // over the middle of the tray
    scene.Frames(1);
    EXPECT_FALSE(lit->ActiveSelf());
    input.PointerMove(0, box);
    scene.Frames(1);
    EXPECT_TRUE(lit->ActiveSelf());
    input.PointerUp(0, box);
    scene.RunFor(block->actionTime + 2 * STEP);
    EXPECT_FALSE(lit->ActiveSelf());
    EXPECT_TRUE(block->IsEmpty());
    ASSERT_FALSE(scene.Block(3)->IsEmpty());
    EXPECT_EQ(scene.Block(3)->BlockType(), type);
    EXPECT_EQ(scene.round->GetCurScore(), 0) << "parking scores nothing";
    // Parking is not a move: a drop on the board raises this count to 1, while the hold box leaves
    // it at 0.
    EXPECT_EQ(scene.round->StepThisRound(), 0);
}

}  // namespace
