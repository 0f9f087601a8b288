// A lifted piece passes over the board: every part of it is drawn after every
// settled cell, at the sizes a phone and a tablet have.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/InputRouter.h"
#include "engine/render/DrawList.h"
#include "game/board/WoodBlock.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using roundtest::GameScene;

// Whether `node` is `root` or lies under it.
bool Under(const engine::Node* node, const engine::Node* root) {
    // The walk starts at `node` itself, so a root counts as lying under itself, and a null `node`
    // gives false.
    for (; node; node = node->Parent())
        if (node == root) return true;
    return false;
}

TEST(DragDrawOrderTest, ALiftedPieceIsDrawnAboveEveryBoardCell) {
    for (const auto& [width, height] : {std::pair{450, 800}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        GameScene scene(width, height);
        scene.RunUntilTrayFilled();
        scene.RunFor(0.4);
        // All but five cells are taken, so the piece has settled cells beneath it wherever it
        // hovers.
        roundtest::FillAllBut(scene, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 2}});
        roundtest::SetPieces(scene, {roundtest::BigPiece(scene), -1, -1, -1});
        scene.Frames(1);

        Tessaroo::WoodBlock* block = scene.Block(0);
        const engine::Vec2 from =
            block->touchCamera->WorldToScreenPoint(block->GetNode()->WorldPosition());
        engine::InputRouter& input = scene.app.Input();
        input.PointerDown(0, from);
        // The press gets a frame of its own before the pointer moves. Screen y grows upward here,
        // so adding 0.3 of the height, 240 on a screen of 800, lifts the piece.
        scene.Frames(1);
        // Up over the middle of the full board.
        input.PointerMove(0, {from.x, from.y + height * 0.3f});
        scene.Frames(2);
        ASSERT_TRUE(block->IsTouching());

        const engine::Node* piece =
            block->blockTransform ? block->blockTransform : block->GetNode();
        const engine::Node* cells = scene.round->blockBoard->blockNode;
        // Items are drawn in list order. Keeping the lowest index of the piece and the highest of
        // the cells makes one comparison cover every pair: if the first piece item follows the
        // last cell, all of them do. -1 means none was found, which the two ASSERTs catch before
        // the comparison could pass by accident.
        std::ptrdiff_t lastCell = -1, firstPiece = -1;
        const auto& items = scene.app.LastDrawList().items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (Under(items[i].node, piece)) {
                if (firstPiece < 0) firstPiece = static_cast<std::ptrdiff_t>(i);
            } else if (Under(items[i].node, cells)) {
                lastCell = static_cast<std::ptrdiff_t>(i);
            }
        }
        ASSERT_GE(firstPiece, 0) << "the piece is drawn";
        ASSERT_GE(lastCell, 0) << "the board's cells are drawn";
        EXPECT_GT(firstPiece, lastCell);
        input.PointerUp(0, {from.x, from.y + height * 0.3f});
        scene.RunFor(1);
    }
}

}  // namespace
