/*
 * Plays one fixed animator state when the bound "Play" call arrives; with no animator wired it
 * logs an error and returns instead of dereferencing null.
 */
#include "game/round/BoxAniCtr.h"

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/resources/FieldSet.h"
#include "game/board/WoodConfig.h"
#include "game/util/WoodUitl.h"

namespace Tessaroo {

BoxAniCtr::BoxAniCtr() {
    Bind("Play", [this] { Play(); });
}

void BoxAniCtr::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("animator", animator);
}

void BoxAniCtr::Play() {
    if (!animator) {
        WoodUitl::LogError(GetApp(), "BoxAniCtr has no animator");
        return;
    }
    animator->Play(STATE);
}

}  // namespace Tessaroo
