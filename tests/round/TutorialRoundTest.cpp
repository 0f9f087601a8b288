// A new player's first round in the shipped Game scene: the scripted steps,
// the completion panel and the hand-over into a classic round.
#include <gtest/gtest.h>

#include <string>

#include "game/playerdata/UserData.h"
#include "game/round/SavedRound.h"
#include "game/tutorial/GuideConfig.h"
#include "game/tutorial/GuideManager.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using roundtest::GameScene;
using roundtest::SceneOptions;
using roundtest::STEP;

Tessaroo::GuideManager* Guide(GameScene& scene) {
    return scene.round->guideManager;
}

bool Shown(engine::Node* node) {
    return node && node->ActiveInHierarchy();
}

// Drops the step's piece on its allowed cells the way the board takes a
// drop: the preview at the first place the step allows, then the drop.
void PlayStep(GameScene& scene) {
    Tessaroo::GuideManager* guide = Guide(scene);
    const auto* hints = guide->GetHintInfoCur();
    ASSERT_NE(hints, nullptr);
    ASSERT_FALSE(hints->empty());
    for (int i = 0; i < 3; ++i) {
        Tessaroo::WoodBlock* block = scene.Block(i);
        if (block->IsEmpty()) continue;
        Tessaroo::BlockBoard* board = scene.round->blockBoard;
        // The step's cells are where the piece lands: its head on the first
        // allowed cell that makes every cell allowed.
        for (const Tessaroo::Coord head : *hints) {
            board->FinishPreShow();
            const engine::Vec3 p = Tessaroo::BlockBoard::GetPosByCoords(head);
            board->PreShow(*block, false, {p.x, p.y});
            if (board->CanDrop()) break;
        }
        ASSERT_TRUE(board->CanDrop()) << "step " << guide->CurStep();
        scene.round->DropBlock(i);
        return;
    }
    FAIL() << "no piece in the tray at step " << guide->CurStep();
}

TEST(TutorialRoundTest, ANewPlayerIsWalkedThroughTheStepsIntoAClassicRound) {
    GameScene scene(SceneOptions{450, 800, {}, true});
    ASSERT_TRUE(scene.round->NeedShowGuide());
    EXPECT_EQ(scene.app.Store().GetInt("tutorial_start", 2), 1);
    EXPECT_FALSE(Shown(scene.round->goRotatePanel)) << "no power-ups in the tutorial";
    scene.RunFor(1.0);  // the door opens, step 1 is laid out
    Tessaroo::GuideManager* guide = Guide(scene);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->CurStep(), 1);
    EXPECT_TRUE(!scene.Block(0)->IsEmpty() || !scene.Block(1)->IsEmpty() ||
                !scene.Block(2)->IsEmpty());

    int steps = 0;
    while (scene.round->NeedShowGuide() && steps < 10) {
        PlayStep(scene);
        ++steps;
        if (!scene.round->NeedShowGuide()) break;
        scene.RunFor(Tessaroo::GameScene::GUIDE_STEP_DELAY + 2 * STEP);
    }
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(scene.app.Extension<Tessaroo::UserData>().NeedGuide());
    // The last step clears lines: the panel comes 1.55 + 0.5 s after the drop.
    const double dropped = scene.Now();
    engine::Node* panel = guide->goCompletePanel;
    scene.RunFor(2.05 - 2 * STEP);
    EXPECT_FALSE(Shown(panel));
    scene.RunFor(4 * STEP);
    EXPECT_TRUE(Shown(panel));
    scene.RunFor(Tessaroo::GameScene::GUIDE_COMPLETE_TIME - 4 * STEP);
    EXPECT_TRUE(Shown(panel));
    scene.RunFor(4 * STEP);
    EXPECT_FALSE(Shown(panel));
    EXPECT_NEAR(scene.Now() - dropped, 2.05 + 2.5, 5 * STEP);
    // The classic round starts from step 3's position.
    EXPECT_TRUE(Shown(scene.round->goRotatePanel));
    scene.RunFor(0.5);
    const Tessaroo::StepData* handOver =
        scene.app.Extension<Tessaroo::GuideConfig>().GetStepData(3);
    ASSERT_NE(handOver, nullptr);
    // The resumed round keeps itself in the saved form, with the hand-over's pieces.
    EXPECT_EQ(Tessaroo::SavedRound::ParseBlocks(
                  scene.app.Extension<Tessaroo::UserData>().LastBlocksInfo()),
              Tessaroo::SavedRound::ParseBlocks(handOver->blockInfo));
    EXPECT_EQ(scene.round->blockBoard->SaveGameInfo(), handOver->boardInfo);
    EXPECT_FALSE(scene.Block(0)->IsEmpty() && scene.Block(1)->IsEmpty() &&
                 scene.Block(2)->IsEmpty());
    EXPECT_EQ(guide->CurStep(), 0);
    EXPECT_FALSE(scene.round->IsGameOver());
}

TEST(TutorialRoundTest, ALastDropThatClearsNothingShowsThePanelAfterOneAndAHalfSeconds) {
    GameScene scene(SceneOptions{450, 800, {}, true});
    scene.RunFor(1.0);
    Tessaroo::GuideManager* guide = Guide(scene);
    ASSERT_NE(guide, nullptr);
    for (int step = 1; step < 3; ++step) {
        PlayStep(scene);
        scene.RunFor(Tessaroo::GameScene::GUIDE_STEP_DELAY + 2 * STEP);
    }
    ASSERT_EQ(guide->CurStep(), 3);
    // The board's report of a drop that cleared no line.
    scene.round->OnDropSuc(Tessaroo::BlockBoard::DROP_SUC_DELAY);
    ASSERT_FALSE(scene.round->NeedShowGuide());
    scene.RunFor(1.5 - 2 * STEP);
    EXPECT_FALSE(Shown(guide->goCompletePanel));
    scene.RunFor(4 * STEP);
    EXPECT_TRUE(Shown(guide->goCompletePanel));
}

TEST(TutorialRoundTest, APlayerWithABestScoreNeverSeesIt) {
    GameScene scene(SceneOptions{450, 800,
                                 [](engine::App& app) {
                                     app.Store().SetInt("NeedGuide", 1);
                                     app.Store().SetInt("ClassicBestScore", 40);
                                 },
                                 true});
    EXPECT_FALSE(scene.round->NeedShowGuide());
    scene.RunFor(1.0);
    EXPECT_TRUE(scene.TrayFilled());
    EXPECT_LE(scene.round->GuideStep(), 0);
    EXPECT_FALSE(scene.app.Store().HasKey("tutorial_start"));
}

}  // namespace
