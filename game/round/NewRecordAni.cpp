/*
 * Switches the banner's node on before playing the requested animator state, and off again when
 * the clip's end event arrives under the name bound here.
 */
#include "game/round/NewRecordAni.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"

namespace Tessaroo {

NewRecordAni::NewRecordAni() {
    Bind("AfterAniFinish", [this] { AfterAniFinish(); });
}

bool NewRecordAni::Play(const char* state) {
    engine::Node* node = GetNode();
    node->SetActive(true);
    auto* animator = node->GetComponent<engine::Animator>();
    return animator && animator->Play(state);
}

void NewRecordAni::AfterAniFinish() {
    GetNode()->SetActive(false);
}

}  // namespace Tessaroo
