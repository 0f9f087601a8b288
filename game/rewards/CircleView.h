#pragma once

#include "engine/tween/Sequence.h"
#include "game/rewards/WheelPrizes.h"
#include "game/shell/BaseView.h"

namespace engine {
class Animator;
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

class SpriteSwitcher;

// The lucky wheel of the home screen: a rewarded video spins it, the prize
// is drawn before it turns, and the three-stage turn ends with the drawn
// sector under the pointer. The prize is paid once: on collect, or at once
// when the app loses focus while the wheel turns (so a closed app keeps it).
class CircleView : public BaseView {
public:
    static constexpr const char* STATE_IDLE = "Circular_permanent";
    static constexpr const char* STATE_RUN1 = "Circular_run01";
    static constexpr const char* STATE_RUN2 = "Circular_run02";
    static constexpr const char* STATE_RUN3 = "Circular_run03";
    static constexpr const char* STATE_GET = "Circular_Get";
    static constexpr const char* PLAY_GET_ITEM = "BtnPlay_GetItem";
    static constexpr const char* PLAY_TIPS = "BtnPlay_Tips";
    static constexpr const char* PLAY_IDLE = "BtnPlay_idle";
    static constexpr float TIPS_SECONDS = 0.6f;  // the template's "BtnPlay_Tips"
    static constexpr const char* PLACEMENT = "home_spin";
    static constexpr float STAGE1_ANGLE = -360.0f;
    static constexpr float STAGE1_SECONDS = 1.4f;
    static constexpr float STAGE2_ANGLE = -1080.0f;
    static constexpr float STAGE2_SECONDS = 1.0f;
    static constexpr float STAGE3_SECONDS = 2.4f;
    // The last stage settles on the drawn sector two turns on from the second
    // stage's end, so the wheel keeps its direction and about its speed.
    static constexpr float STAGE3_BASE = -1800.0f;
    static constexpr float ITEM_START = 1.3f;
    static constexpr float ITEM_STEP = 0.22f;
    static constexpr float TIPS_AFTER = 1.0f;
    static constexpr float PRIZE_RADIUS = 165.0f;  // where a sector's prize sits on the wheel

    // Scene wiring.
    engine::Node* rotateTrans = nullptr;
    engine::Node* rewardPanel = nullptr;
    SpriteSwitcher* csReward = nullptr;  // sprite 0 coin, 1 rotate
    engine::Text* txtRewardNum = nullptr;
    engine::Node* btnSpin = nullptr;
    engine::Node* btnSpin_AD = nullptr;
    engine::Node* btnGet = nullptr;
    engine::Node* btnLoading = nullptr;
    engine::Node* btnWaitTime = nullptr;
    engine::Text* txtWaitTime = nullptr;

    WheelPrizes prizes;

    CircleView();

    void DescribeFields(engine::FieldSet& fields) override;

    void Open() override;
    void OnStart();
    void OnLookADSuccess();
    int GetRewardIndex();
    void StartRotate();
    void OnRotateFinish(int rewardIndex);
    void OnGetReward();
    void Close() override;

    void SetSpinBtnEnable(bool withAD);
    void SetGetBtnEnable();
    void SetLoadingBtnEnable();
    void SetCDBtnEnable();

    bool CanClose() const { return _canClose; }
    bool IsPlaying() const { return isPlaying; }
    bool CanGetReward() const { return canGetReward; }
    int CurRewardIndex() const { return _curRewardIndex; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void ShowButton(engine::Node* shown);
    void PlayState(const char* state);
    void BuildPrizes();
    void PayPrize();
    void FlyPrize();

    engine::Animator* _ani = nullptr;
    bool _canClose = true;
    bool isPlaying = false;
    bool canGetReward = false;
    bool _paid = false;
    int _curRewardIndex = -1;
    engine::SequencePtr seq;
};

}  // namespace Tessaroo
