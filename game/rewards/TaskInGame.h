#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/rewards/TaskData.h"

namespace engine {
class Animator;
class Image;
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

class TaskManager;

// The task panel of the round: the task's line, a bar (or five lights for a
// combo task) and the reward. On completion it plays the reward, flies the
// coins or power-ups to their counter and, 2 s later, shows the next task.
// Tapping it explains the task in the tip popup.
class TaskInGame : public engine::Behaviour {
public:
    static constexpr float BAR_SECONDS = 0.3f;
    static constexpr double FLY_DELAY = 0.5;
    static constexpr double NEXT_DELAY = 1.5;  // after the flight starts
    static constexpr float POP_SCALE = 1.2f;
    static constexpr float POP_SECONDS = 0.15f;
    static constexpr int LIGHT_COUNT = 5;
    static constexpr const char* STATE_REWARD = "JuneiRewradAnim";
    static constexpr const char* STATE_PANEL = "JuneiRewradAnim02";

    // Scene wiring.
    engine::Text* txtName = nullptr;
    engine::Node* goProgress1 = nullptr;
    engine::Image* slider = nullptr;  // its fill is the bar's value
    engine::Text* txtSlider = nullptr;
    engine::Node* goSliderHL = nullptr;
    engine::Node* goProgress2 = nullptr;
    std::vector<engine::Node*> lightsList;  // holders; each lights its child "On"
    engine::Image* csReward = nullptr;
    std::vector<std::string> rewardSprites;  // 0 coin, 1 rotate power-up
    engine::Animator* aniReward = nullptr;
    engine::Text* txtRewardNum = nullptr;

    TaskInGame();

    void Show();
    void Hide();
    void UpdateUI(bool withAni);
    void UpdateComboProgress(bool withAni);
    // `task` was completed at `progress`; its reward is already in the
    // balance. The panel keeps showing it until the next task comes in.
    void SendReward(const TaskItemData& task, int progress);
    void OnClickTip();

    bool IsPaying() const { return _paying.has_value(); }

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Shown {
        TaskItemData task;
        int progress = 0;
    };
    TaskManager& Manager() const;
    // The completed task during a payment, else the current one.
    std::optional<Shown> ShownTask() const;
    void ShowBar(const Shown& shown, bool withAni);
    void FlyReward(const TaskItemData& task);
    void ShowNextTask(const TaskItemData& task);
    void SetLights(const Shown& shown);

    engine::Animator* _ani = nullptr;
    std::optional<Shown> _paying;
    engine::TweenPtr _barTween;
    bool _registered = false;
};

}  // namespace Tessaroo
