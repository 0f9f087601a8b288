#pragma once

#include "engine/core/Behaviour.h"

namespace Tessaroo {

// The celebration banner beside its animator. Its clips end with the event
// "AfterAniFinish", which hides the banner again.
class NewRecordAni : public engine::Behaviour {
public:
    static constexpr const char* STATE_NEW_BEST = "NewBest";
    static constexpr const char* STATE_NICE_WORK = "NiceWork";

    NewRecordAni();

    // Shows the banner and plays a state of its animator; false when the
    // animator or the state is missing.
    bool Play(const char* state = STATE_NEW_BEST);
    void AfterAniFinish();
};

}  // namespace Tessaroo
