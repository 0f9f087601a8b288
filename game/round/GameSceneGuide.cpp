// The round controller's side of the scripted first round.
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"
#include "game/playerdata/UserData.h"
#include "game/round/GameScene.h"
#include "game/round/RoundLinks.h"
#include "game/round/RoundNodes.h"
#include "game/tutorial/GuideManager.h"

namespace Tessaroo {

using RoundNodes::SetActive;

// Without a guide manager the step reads 0, the same value that the finger methods below treat as
// no step running.
int GameScene::GuideStep() const {
    return guideManager ? guideManager->CurStep() : 0;
}

void GameScene::FinishGuide() {
    if (guideManager) guideManager->FinishGuide();
}

void GameScene::PauseGuideFinger() {
    // Either sign is enough: a guide still due, or a step above 0.
    if (guideManager && (NeedShowGuide() || guideManager->CurStep() > 0)) {
        guideManager->PauseGuideFinger();
    }
}

void GameScene::ResumeGuideFinger() {
    if (guideManager && (NeedShowGuide() || guideManager->CurStep() > 0)) {
        guideManager->ResumeGuideFinger();
    }
}

void GameScene::LoadBoardAndBlockByGuide() {
    if (blockBoard) {
        // The scripted board is used while the guide is due and a manager exists; otherwise the
        // saved round's board is loaded.
        blockBoard->ReloadLastGrids(NeedShowGuide() && guideManager
                                        ? guideManager->GetBoardInfoCur()
                                        : Data().LastBoardInfo());
        if (guideManager) {
            // Hints go on after the grids, and a null answer leaves the board without one.
            if (const auto* hints = guideManager->GetHintInfoCur()) blockBoard->ShowHint(*hints);
        }
    }
    ReloadLastBlocks();
}

// The script has run out: the player is told, and the first classic round
// starts from the script's hand-over position.
void GameScene::RunGuideEnd(float delay) {
    UserData& data = Data();
    // Cleared before both waits, so whatever asks during them already finds the guide done.
    data.SetNeedGuide(false);
    PutEvent("new_player163");
    PutEvent("tutorial_finish");
    engine::TweenManager& tweens = App().Tweens();
    // The waits are chained: with a delay of 2 s the panel shows at 2.5 s, hides 2.5 s later at 5
    // s, and the round starts in that same call.
    tweens.DelayedCall(
        delay + static_cast<float>(GUIDE_COMPLETE_EXTRA),
        [this] {
            if (guideManager) guideManager->ShowCompletePanel(true);
            App().Tweens().DelayedCall(
                static_cast<float>(GUIDE_COMPLETE_TIME),
                [this] {
                    if (guideManager) guideManager->ShowCompletePanel(false);
                    StartGameAfterGuide();
                },
                GetNode());
        },
        GetNode());
}

void GameScene::StartGameAfterGuide() {
    Data().SetClassicBestScore(0);
    ShowGoalTip();
    SetActive(goRotatePanel, true);
    if (Links().setCurTaskInGamePro) Links().setCurTaskInGamePro(0);
    if (Links().showTaskPanel) Links().showTaskPanel(true);
    ResetScore();
    // The hand-over data must be in place before the reload on the next line reads the board and
    // the pieces.
    if (guideManager) guideManager->LoadDataAfterGuide();
    LoadBoardAndBlockByGuide();
}

}  // namespace Tessaroo
