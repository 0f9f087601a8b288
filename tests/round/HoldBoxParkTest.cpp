// The hold box takes a piece while the finger is at or above the box's
// centre, though the lifted piece floats well above the finger: a player
// never has to push down to the screen's bottom edge to park one.
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/InputRouter.h"
#include "game/board/WoodBlock.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using roundtest::GameScene;
using roundtest::STEP;

struct Size {
    int width;
    int height;
};

constexpr Size SIZES[] = {{450, 800}, {360, 780}, {720, 1280}, {1080, 1920}};

// Drags tray slot 0 from its rest to `end` (screen pixels, y up) in a few
// moves, as a finger would, and lets go; true when the box lit before the release.
bool DragAndRelease(GameScene& scene, engine::Vec2 end) {
    Tessaroo::WoodBlock* block = scene.Block(0);
    const engine::Vec2 from =
        block->touchCamera->WorldToScreenPoint(block->GetNode()->WorldPosition());
    engine::Node* lit = scene.Node("Canvas/centerNode/holdBox/imgTempBoxEnable");
    engine::InputRouter& input = scene.app.Input();
    input.PointerDown(0, from);
    scene.Frames(1);
    for (int k = 1; k <= 4; ++k) {
        const float t = static_cast<float>(k) / 4;
        input.PointerMove(0, {from.x + (end.x - from.x) * t, from.y + (end.y - from.y) * t});
        scene.Frames(1);
    }
    const bool wasLit = lit->ActiveSelf();
    input.PointerUp(0, end);
    scene.RunFor(block->actionTime + 2 * STEP);
    return wasLit;
}

TEST(HoldBoxParkTest, APieceParksWithThePointerAtOrAboveTheBoxCentre) {
    for (const Size size : SIZES) {
        GameScene scene(size.width, size.height);
        scene.RunUntilTrayFilled();
        scene.RunFor(0.4);
        const engine::Vec3 box = scene.round->TempBoxPos();
        const int types = roundtest::Catalogue(scene).Count();
        for (int type = 0; type < types; ++type) {
            // At the centre, and a quarter of the box's height above it.
            for (const float above : {0.0f, 0.25f}) {
                SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " type "
                                                << type << " above " << above);
                roundtest::SetPieces(scene, {type, 7, -1, -1});
                scene.Frames(1);
                const float boxHeight = 180.0f * scene.round->ScreenScale();
                const engine::Vec2 end{box.x, box.y + above * boxHeight};
                EXPECT_TRUE(DragAndRelease(scene, end)) << "the box lights";
                EXPECT_TRUE(scene.Block(0)->IsEmpty());
                ASSERT_FALSE(scene.Block(3)->IsEmpty()) << "the piece is held";
                EXPECT_EQ(scene.Block(3)->BlockType(), type);
            }
        }
    }
}

TEST(HoldBoxParkTest, APieceOverTheBoardOrTheTrayGoesBack) {
    for (const Size size : SIZES) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        GameScene scene(size.width, size.height);
        scene.RunUntilTrayFilled();
        scene.RunFor(0.4);
        roundtest::FillAllBut(scene, {{0, 0}});  // the single fits, but far from the finger
        const engine::Vec3 box = scene.round->TempBoxPos();
        Tessaroo::WoodBlock* slot0 = scene.Block(0);
        const engine::Vec2 tray =
            slot0->touchCamera->WorldToScreenPoint(scene.Block(1)->GetNode()->WorldPosition());
        // The finger over the middle of the tray, then high over the board's right side.
        for (const engine::Vec2 end : {tray, engine::Vec2{box.x, size.height * 0.6f}}) {
            roundtest::SetPieces(scene, {roundtest::SingleCell(scene), 7, -1, -1});
            scene.Frames(1);
            EXPECT_FALSE(DragAndRelease(scene, end));
            scene.RunFor(0.3);
            EXPECT_FALSE(scene.Block(0)->IsEmpty()) << "back in its slot";
            EXPECT_TRUE(scene.Block(3)->IsEmpty());
        }
    }
}

}  // namespace
