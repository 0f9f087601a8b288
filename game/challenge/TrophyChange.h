#pragma once

#include <functional>

#include "engine/core/Behaviour.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Tessaroo {

class SpriteSwitcher;

// On the calendar's trophy animation: its events report the change of the
// trophy and the end of the animation to whoever waits for it.
class TrophyChange : public engine::Behaviour {
public:
    engine::Text* txtDay = nullptr;
    engine::Image* imgTrophy = nullptr;
    SpriteSwitcher* csSprite = nullptr;

    TrophyChange();

    void SetFinishCallBack(std::function<void()> action) { finishCallBack = std::move(action); }
    // The animation's midpoint; the picture itself is animated, nothing changes here.
    void OnTrophyChange() {}
    void OnTrophyChangeFinish();

    void DescribeFields(engine::FieldSet& fields) override;

private:
    std::function<void()> finishCallBack;
};

}  // namespace Tessaroo
