#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

namespace Tessaroo {

class ImageSwitcher;

// The streak badge ("x3") shown from the second clearing drop in a row. It
// pops in with each streak and slides out a second after the latest one.
class ComboEffect : public engine::Behaviour {
public:
    static constexpr const char* STATE_IN = "Steak_in";
    static constexpr const char* STATE_OUT = "Steak_out";
    static constexpr float HIDE_DELAY = 1.0f;  // seconds from the latest streak to STATE_OUT
    static constexpr int BG_VARIANTS = 4;

    // Prefab wiring.
    engine::Image* imgBG = nullptr;
    engine::Text* txtSteak = nullptr;
    ImageSwitcher* csBg = nullptr;

    ComboEffect();

    void PlayEffect(int steak);
    // The event at the end of STATE_OUT.
    void AfterSteakOut();

    void DescribeFields(engine::FieldSet& fields) override;

private:
    engine::Animator* Ani();
    void RestartHideTimer();

    engine::Animator* _ani = nullptr;
    engine::SequencePtr _steakSeq;
};

}  // namespace Tessaroo
