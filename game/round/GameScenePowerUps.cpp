// The round controller's rotate power-up and hold box.
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Text.h"
#include "engine/tween/TweenManager.h"
#include "game/board/WoodBlock.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/round/GameScene.h"
#include "game/round/ImageSwitcher.h"
#include "game/round/RotatePriceTip.h"
#include "game/round/RoundNodes.h"
#include "game/round/ScreenFit.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/AnalyticsServices.h"
#include "game/tutorial/GuideManager.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

using RoundNodes::SetActive;

namespace {

// Length of the swell that UpdateRotateUI plays on the stock text after a gain.
constexpr float PULSE_TIME = 0.1f;

// Half the screen extent of a piece along one axis, from its head offset.
float HalfExtent(float head, float s) {
    const float h = std::fabs(head);
    // The sign of the offset is already dropped, so heads on either side of the centre give the
    // same size. An offset this small counts as a single extent.
    if (h <= GameScene::CENTRED_HEAD) return s * 0.5f;
    // Whole steps are counted, plus one: an offset of two HEAD_STEPs gives floor(2 + 1) = 3
    // extents, so the half is 1.5 * s.
    return s * std::floor(h / GameScene::HEAD_STEP + 1.0f) * 0.5f;
}

}  // namespace

void GameScene::OnRotateClick() {
    if (checkGameOver() || IsPlayChallengeAni()) return;
    App().Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    UserData& data = Data();
    // Stock or enough coins, either will do. Nothing is taken here; the payment is made in
    // AddRotate.
    if (data.ProRotate() <= 0 && data.Gold() < WoodConfig::PRO_ROTATE_PRICE) {
        ShowShopView(2);
        return;
    }
    if (Config().isShowRotating) {
        // Turns undone are not paid for.
        Config().canDecreaseRotateNum = false;
        ShowRotating(false);
        for (WoodBlock* block : blockList) {
            if (block) block->cancelRotate();
        }
        return;
    }
    ShowRotating(true);
}

// A call that asks for the current state returns at once, so it neither replays the animation nor
// resets canDecreaseRotateNum in the middle of a mode.
void GameScene::ShowRotating(bool isShow) {
    WoodConfig& config = Config();
    if (config.isShowRotating == isShow) return;
    config.isShowRotating = isShow;
    // The button's face tells the mode at a glance; the plate says what turning costs.
    if (csRotateButton) csRotateButton->SetIndex(isShow ? 1 : 0);
    if (rotatePriceTip) {
        rotatePriceTip->Show(isShow, Data().ProRotate(), WoodConfig::PRO_ROTATE_PRICE);
    }
    if (isShow) {
        // The flag starts down on entry. Leaving does not reset it here, so a caller that drops
        // the turns clears it first, as OnRotateClick does.
        config.canDecreaseRotateNum = false;
        if (aniRotate) aniRotate->Play("Rotator_Click");
        for (WoodBlock* block : blockList) {
            if (block && !block->IsEmpty() && !block->IsMoving() && !block->getRotatingShow()) {
                block->SetRotatingShow(true);
            }
        }
        return;
    }
    if (aniRotate) aniRotate->Play("Rotator_Clickoff");
    SetRotatingShowAll(false);
}

// With no stock, a num of zero or less costs coins and leaves the stock alone; otherwise num is
// added to the stock. From a stock of 3, -1 leaves 2; from 0, -1 costs PRO_ROTATE_PRICE; from 0, 2
// gives 2. Coins are not checked here, so that is up to the caller.
void GameScene::AddRotate(int num) {
    UserData& data = Data();
    if (num <= 0 && data.ProRotate() <= 0) {
        AddGold(-WoodConfig::PRO_ROTATE_PRICE);
        // Reporting is optional: without the service the coins are spent all the same.
        if (AnalyticsServices* services = AnalyticsServices::Find(App())) {
            const bool challenge = IsChallenge();
            AnalyticsParams params;
            params.emplace_back("type", challenge ? "challenge_rotate" : "classic_rotate");
            params.emplace_back(
                challenge ? "challenge_round" : "classic_round",
                std::to_string(challenge ? data.RoundChallengeSuc() : data.RoundClassic()));
            params.emplace_back("value", std::to_string(WoodConfig::PRO_ROTATE_PRICE));
            services->Events().PutEvent("coin_cost", params);
        }
    } else {
        data.SetProRotate(data.ProRotate() + num);
    }
    UpdateRotateUI(num);
}

// Redraws from the saved stock; add does not change any number and merely decides whether the text
// pulses, so a spend or a plain refresh stays still.
void GameScene::UpdateRotateUI(int add) {
    const int stock = Data().ProRotate();
    if (stock > 0 && txtRotateNum) txtRotateNum->text = "x " + std::to_string(stock);
    SetActive(goRotateHave, stock > 0);
    SetActive(goRotateGold, stock <= 0);
    if (rotatePriceTip) {
        rotatePriceTip->Show(Config().isShowRotating, stock, WoodConfig::PRO_ROTATE_PRICE);
    }
    if (add > 0 && txtRotateNum) {
        engine::Node* node = txtRotateNum->GetNode();
        const Float3& to = Config().Vec12;
        // A second gain during the pulse would otherwise leave two tweens fighting over the same
        // scale.
        App().Tweens().Kill(node);
        App()
            .Tweens()
            .Scale(node, engine::Vec3{to.x, to.y, to.z}, PULSE_TIME)
            ->SetEase(engine::Ease::InOutBack)
            .OnComplete([node] {
                // The tween ends at the Vec12 scale, so the text has to be put back to normal size
                // here.
                node->localScale = {1, 1, 1};
            });
    }
}

void GameScene::ShowRotateTip() {
    if (hasShowRotateTipThisRound) return;
    hasShowRotateTipThisRound = true;
    if (aniRotate) aniRotate->Play("Rotator_Tips");
}

void GameScene::CheckShowTempBoxTip() {
    if (!Data().OpenTempBox() || !blockBoard || !guideManager) return;
    const HolderFits fits = CountHolderFits();
    // The tip is for a single remaining piece that is counted as stuck. Any other count ends the
    // guide.
    if (fits.present == 1 && fits.stuck == 1) {
        guideManager->ShowTempBoxTip(fits.last);
    } else {
        guideManager->FinishGuide();
    }
}

// Has to run before PreShowTempBox, which uses all three values. They are fixed for the screen
// size read here and do not follow a later change.
void GameScene::initTempBoxData() {
    engine::App& app = App();
    screenScale = ScreenFit::ScreenScale(app.ScreenWidth(), app.ScreenHeight());
    TempBox_Distance_W = static_cast<int>(screenScale * WoodConfig::TEMP_BOX_ENABLE_AREA_W);
    TempBox_Distance_H = static_cast<int>(screenScale * WoodConfig::TEMP_BOX_ENABLE_AREA_H);
}

void GameScene::ShowTempBoxEnable(bool show) {
    SetActive(imgTempBoxEnable, show);
}

void GameScene::FinishPreShowTempBox() {
    ShowTempBoxEnable(false);
}

void GameScene::PreShowTempBox(int index) {
    WoodBlock* block = GetBlock(index);
    WoodBlock* box = GetBlock(TEMP_BOX_INDEX);
    // Each failed condition also hides the highlight, so one left on by an earlier call does not
    // linger.
    if (!block || !box || !Data().OpenTempBox() || !box->IsEmpty() || NeedShowGuide() ||
        !block->blockCamera) {
        ShowTempBoxEnable(false);
        return;
    }
    engine::Node* piece = block->blockTransform ? block->blockTransform : block->GetNode();
    // Measured where the finger holds the piece: the lift floats it higher
    // above the finger than the area reaches above the box, so the lifted
    // point would leave the area as soon as the finger rises to the box.
    const engine::Vec2 p =
        block->blockCamera->WorldToScreenPoint(piece->WorldPosition() - block->CurLift());
    const float s = screenScale * PIECE_EXTENT;
    const float hx = HalfExtent(block->HeadPos().x, s);
    const float hy = HalfExtent(block->HeadPos().y, s);
    // Each axis has one limit, so the area runs on without end to larger x and smaller y. With the
    // box at (600, 200), distances 100 and 80 and half extents of 50, the piece counts once p.x >
    // 450 and p.y < 330.
    ShowTempBoxEnable(p.x + hx > TempBoxScreenPos.x - static_cast<float>(TempBox_Distance_W) &&
                      p.y - hy < TempBoxScreenPos.y + static_cast<float>(TempBox_Distance_H));
}

}  // namespace Tessaroo
