#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

// One row of the achievement list: its target, a bar of progress, and Go
// (play towards it) or Get (claim the level's coins) once the target is met.
class AchieveItem : public engine::Behaviour {
public:
    static constexpr double CLAIM_SECONDS = 1.5;
    static constexpr float PROGRESS_SECONDS = 0.6f;
    static constexpr const char* STATE_DELETE = "Achieve_Delete";

    // Scene wiring.
    engine::Text* txtDes = nullptr;
    engine::Text* txtContent = nullptr;  // the target
    engine::Image* slider = nullptr;
    engine::Text* txtSlider = nullptr;
    engine::Button* btnGo = nullptr;
    engine::Button* btnGet = nullptr;
    engine::Node* goCoin = nullptr;  // where the claimed coins start
    engine::Text* txtReward = nullptr;

    AchieveItem();

    void SetIndex(int index) { _index = index; }
    int Index() const { return _index; }
    void Refresh();
    void OnGet();
    void OnGo();
    void OnTip();
    void PlayProgressAdd(std::function<void()> cb);
    bool IsLocked() const { return _locked; }

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void OnDestroy() override;

private:
    void ShowButtons(bool reached);
    void ShowProgress(int progress, int target);

    int _index = 0;
    bool _locked = false;
    engine::TweenPtr _barTween;
};

}  // namespace Tessaroo
