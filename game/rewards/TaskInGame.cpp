/*
 * Draws the current task on the round's panel and plays the payment once a task is done. Outside a
 * payment the panel reads task and progress from TaskManager through ShownTask on every refresh.
 * SendReward stores a copy of the finished task in _paying, and from then on ShownTask returns
 * that copy, because the manager has already moved on. Two delayed calls carry the payment
 * through: FlyReward at 0.5 s, and ShowNextTask at 2 s, which drops the copy, tells the manager
 * and redraws.
 */
#include "game/rewards/TaskInGame.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "engine/tween/TweenManager.h"
#include "game/rewards/CoinAnimation.h"
#include "game/rewards/TaskManager.h"
#include "game/rewards/TaskTipView.h"
#include "game/round/GameScene.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

namespace {

constexpr const char* FLY_CALL = "FlyReward";
constexpr const char* NEXT_CALL = "NextTask";
constexpr const char* LIGHT_ON = "On";

void SetActive(engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}

// Switched off and on: its animations and glow start over.
void Replay(engine::Node* node) {
    if (!node) return;
    node->SetActive(false);
    node->SetActive(true);
}

}  // namespace

TaskInGame::TaskInGame() {
    Bind("OnClickTip", [this] { OnClickTip(); });
}

void TaskInGame::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("txtName", txtName);
    fields.Wire("goProgress1", goProgress1);
    fields.Wire("slider", slider);
    fields.Wire("txtSlider", txtSlider);
    fields.Wire("goSliderHL", goSliderHL);
    fields.Wire("goProgress2", goProgress2);
    fields.Wire("lightsList", lightsList);
    fields.Wire("csReward", csReward);
    fields.Field("rewardSprites", rewardSprites);
    fields.Wire("aniReward", aniReward);
    fields.Wire("txtRewardNum", txtRewardNum);
}

TaskManager& TaskInGame::Manager() const {
    TaskManager& manager = TaskManager::Instance(GetApp());
    manager.EnsureLoaded();
    return manager;
}

void TaskInGame::Awake() {
    _ani = GetNode()->GetComponent<engine::Animator>();
}

// Dying in the middle of a payment means ShowNextTask will not run, so its EndPayment call has to
// happen here; otherwise hasGotRewardCur would stay set on the manager after the panel is gone.
void TaskInGame::OnDestroy() {
    CancelInvoke();
    if (_barTween) _barTween->Kill();
    // The reward and the next task are stored already; only the showing ends here.
    if (_paying) TaskManager::Instance(GetApp()).EndPayment();
}

// Returns a copy, so the result stays valid when the manager picks another task. It is empty when
// the current id has no record, and callers then leave the panel as it is.
std::optional<TaskInGame::Shown> TaskInGame::ShownTask() const {
    if (_paying) return _paying;
    const TaskManager& manager = Manager();
    const TaskItemData* task = manager.GetTaskCur();
    if (!task) return std::nullopt;
    return Shown{*task, manager.CurTaskInGamePro()};
}

void TaskInGame::Show() {
    SetActive(GetNode(), true);
    UpdateUI(false);
}

void TaskInGame::Hide() {
    SetActive(GetNode(), false);
}

void TaskInGame::UpdateUI(bool withAni) {
    const std::optional<Shown> shown = ShownTask();
    if (!shown) return;
    const TaskItemData& task = shown->task;
    if (txtName) txtName->text = task.des;
    const bool combo = task.type == static_cast<int>(TaskType::COMBO);
    SetActive(goProgress1, !combo);
    SetActive(txtSlider ? txtSlider->GetNode() : nullptr, !combo);
    SetActive(goProgress2, combo);
    if (combo) {
        SetLights(*shown);
    } else {
        ShowBar(*shown, withAni);
    }
    if (csReward && !rewardSprites.empty()) {
        // The min below keeps a list with a single sprite in range: that sprite then serves both
        // kinds of reward.
        const std::size_t sprite = task.PaysCoins() ? 0 : 1;
        csReward->sprite = rewardSprites[std::min(sprite, rewardSprites.size() - 1)];
    }
    if (txtRewardNum) txtRewardNum->text = "x" + std::to_string(task.rewardnum);
}

void TaskInGame::ShowBar(const Shown& shown, bool withAni) {
    // A condition below 1 would divide by zero or give a negative fill. With condition 10 and
    // progress 12 the fill is clamped to 1.0 while the label reads 12/10.
    const int condition = std::max(shown.task.condition, 1);
    const float value = std::clamp(static_cast<float>(shown.progress) / condition, 0.0f, 1.0f);
    // Not capped: the drop that finishes a task may overshoot its target.
    const std::string text = std::to_string(shown.progress) + "/" + std::to_string(condition);
    // A running tween would go on writing fillAmount and fight the new value, so it is ended
    // first, also when the new value is set without animation.
    if (_barTween) _barTween->Kill();
    _barTween.reset();
    if (!withAni || !slider) {
        if (slider) slider->fillAmount = value;
        if (txtSlider) txtSlider->text = text;
        return;
    }
    engine::Image* bar = slider;
    engine::Text* label = txtSlider;
    _barTween = GetApp().Tweens().Number(
        bar->fillAmount, value, BAR_SECONDS, [bar](float v) { bar->fillAmount = v; }, GetNode());
    // The number changes when the bar arrives, not when it starts. Label and text are captured by
    // value because this function has returned by then.
    _barTween->OnComplete([label, text] {
        if (label) label->text = text;
    });
}

void TaskInGame::UpdateComboProgress(bool /*withAni*/) {
    const std::optional<Shown> shown = ShownTask();
    if (!shown || shown->task.type != static_cast<int>(TaskType::COMBO)) return;
    SetLights(*shown);
}

void TaskInGame::SetLights(const Shown& shown) {
    for (int i = 0; i < static_cast<int>(lightsList.size()); ++i) {
        engine::Node* holder = lightsList[static_cast<std::size_t>(i)];
        if (!holder) continue;
        // Lights 1 and 2 are always there; 3 to 5 only for a longer chain.
        SetActive(holder, i < 2 || shown.task.condition > i);
        // For condition 3 and progress 2, holders 0 to 2 are shown and lights 0 and 1 are on.
        // Progress beyond the condition lights nothing more.
        SetActive(holder->Find(LIGHT_ON), i < shown.task.condition && i < shown.progress);
    }
}

void TaskInGame::SendReward(const TaskItemData& task, int progress) {
    CancelInvoke();
    // Must be set before anything redraws: the manager already holds the next task, and a refresh
    // during the payment would otherwise show it early.
    _paying = Shown{task, progress};
    if (task.type == static_cast<int>(TaskType::COMBO)) {
        SetLights(*_paying);
        for (engine::Node* holder : lightsList) {
            if (holder) Replay(holder->Find(LIGHT_ON));
        }
    } else {
        Replay(goSliderHL);
    }
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::Task_Gift);
    if (aniReward) aniReward->Play(STATE_REWARD);
    if (_ani) _ani->Play(STATE_PANEL);
    // Both calls capture the task by value, since the argument may be gone when they fire. The
    // second runs at 0.5 + 1.5 = 2 s, counted from here.
    Invoke(FLY_CALL, FLY_DELAY, [this, task] { FlyReward(task); });
    Invoke(NEXT_CALL, FLY_DELAY + NEXT_DELAY, [this, task] { ShowNextTask(task); });
}

void TaskInGame::FlyReward(const TaskItemData& task) {
    engine::App& app = GetApp();
    SetActive(aniReward ? aniReward->GetNode() : nullptr, false);
    GameScene* round = GameScene::instance(app);
    if (!round) return;
    const engine::Vec3 from = csReward ? csReward->GetNode()->WorldPosition() : engine::Vec3{};
    if (task.PaysCoins()) {
        // The coins are in the balance already: the counter counts up to it as they land.
        round->AddGoldWithAni(0, from);
    } else if (round->goRotatePanel) {
        CoinAnimation::Play(app, CoinAnimation::TYPE_ROTATE, from,
                            round->goRotatePanel->WorldPosition(), task.rewardnum);
    }
}

void TaskInGame::ShowNextTask(const TaskItemData& task) {
    engine::App& app = GetApp();
    if (!task.PaysCoins()) {
        if (GameScene* round = GameScene::instance(app)) round->UpdateRotateUI(task.rewardnum);
    }
    SetActive(goSliderHL, false);
    // Order matters: with _paying still set, UpdateUI would draw the finished task again.
    _paying.reset();
    Manager().EndPayment();
    UpdateUI(false);
    if (!aniReward) return;
    engine::Node* reward = aniReward->GetNode();
    SetActive(reward, true);
    engine::TweenManager& tweens = app.Tweens();
    engine::SequencePtr pop = tweens.Sequence(reward);
    pop->Append(tweens.Scale(reward, POP_SCALE, POP_SECONDS))
        .Append(tweens.Scale(reward, 1.0f, POP_SECONDS));
}

void TaskInGame::OnClickTip() {
    engine::App& app = GetApp();
    app.Extension<SoundSink>().PlaySound(AudioIndex::ClickBtn);
    if (const std::optional<Shown> shown = ShownTask()) {
        TaskTipView::ShowTaskTip(app, shown->task.tip);
    }
}

}  // namespace Tessaroo
