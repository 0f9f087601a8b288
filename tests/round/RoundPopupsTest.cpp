// The popups the round opens in the shipped Game scene: the settings popup
// from its button and the back key, and going home from it.
#include <gtest/gtest.h>

#include "engine/input/Button.h"
#include "engine/input/InputRouter.h"
#include "game/playerdata/UserData.h"
#include "game/shell/UIManager.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using roundtest::BigPiece;
using roundtest::FillAllBut;
using roundtest::GameScene;
using roundtest::SetPieces;
using roundtest::STEP;

// A click where a player would put the finger: the button's centre on screen.
bool Tap(GameScene& scene, const char* operation) {
    // Null when no active button carries the operation; returning false lets the caller's
    // ASSERT_TRUE stop the test at the tap that failed.
    engine::Button* button = engine::Button::FindActiveByOperation(scene.app, operation);
    if (!button) return false;
    const engine::Vec2 at = button->ScreenCenter();
    scene.app.Input().PointerDown(0, at);
    // A frame runs after the press and another after the release, so both are handled before the
    // caller looks at the result.
    scene.Frames(1);
    scene.app.Input().PointerUp(0, at);
    scene.Frames(1);
    return true;
}

// A missing manager or a view that was never created counts as not shown, so this can be asked at
// any point of a test.
bool SettingsShown(GameScene& scene) {
    Tessaroo::UIManager* ui = Tessaroo::UIManager::Instance(scene.app);
    Tessaroo::BaseView* view = ui ? ui->GetUI(Tessaroo::UIType::SettingView) : nullptr;
    return view && view->GetNode()->ActiveInHierarchy();
}

TEST(RoundPopupsTest, TheSettingsButtonOpensThePopupAndHomeSavesTheRoundFirst) {
    GameScene scene;
    scene.RunUntilTrayFilled();
    scene.RunFor(0.4);
    ASSERT_TRUE(Tap(scene, "ShowSettingsView"));
    scene.RunFor(0.3);
    ASSERT_TRUE(SettingsShown(scene));
    ASSERT_TRUE(Tap(scene, "OnHome"));
    // Read before more time runs, so the save must have happened within the two frames of the tap
    // and not during the later scene change.
    const Tessaroo::UserData& data = scene.app.Extension<Tessaroo::UserData>();
    EXPECT_NE(data.LastBlocksInfo(), "") << "the round is saved before it is left";
    scene.RunFor(1.5);
    EXPECT_EQ(scene.app.Scenes().ActiveSceneName(), "Home");
}

TEST(RoundPopupsTest, ReplayFromSettingsClosesTheDoorAndDealsAFreshRound) {
    GameScene scene;
    scene.RunUntilTrayFilled();
    scene.RunFor(0.4);
    // The score and the one cell at {3, 3} give the replay something to wipe; without them the
    // zeros checked below would prove nothing.
    scene.round->UpdateScore(25);
    Tessaroo::GridPool* pool = Tessaroo::GridPool::Instance(scene.app);
    scene.round->blockBoard->PutGrid({3, 3}, pool->Get());
    ASSERT_TRUE(Tap(scene, "ShowSettingsView"));
    scene.RunFor(0.3);
    ASSERT_TRUE(Tap(scene, "OnClickReplay"));
    EXPECT_TRUE(scene.Node("Canvas/centerNode/doorAni")->ActiveInHierarchy()) << "the door closes";
    scene.RunFor(1.5 + 1.0);
    EXPECT_EQ(scene.round->GetCurScore(), 0);
    EXPECT_EQ(scene.round->blockBoard->Mask().Occupied(), 0u);
    EXPECT_TRUE(scene.TrayFilled());
    EXPECT_FALSE(SettingsShown(scene));
}

TEST(RoundPopupsTest, TheBackKeyOpensSettingsOnlyWhileTheRoundIsPlayed) {
    GameScene scene;
    scene.RunUntilTrayFilled();
    scene.RunFor(0.4);
    scene.app.Input().BackKey();
    scene.RunFor(0.3);
    EXPECT_TRUE(SettingsShown(scene));
    ASSERT_TRUE(Tap(scene, "OnBack"));
    scene.RunFor(0.3);
    EXPECT_FALSE(SettingsShown(scene));

    FillAllBut(scene, {{0, 0}});
    SetPieces(scene, {BigPiece(scene), BigPiece(scene), -1, -1});
    // This ends the round: both pieces are too big for the one free cell. The back key follows at
    // once, before the 0.5 s wait for the end banner is over, so the refusal has to hold from the
    // drop itself.
    scene.round->OnDropSuc(1.0f);
    scene.app.Input().BackKey();
    scene.RunFor(0.3);
    EXPECT_FALSE(SettingsShown(scene)) << "not once the round is over";
}

}  // namespace
