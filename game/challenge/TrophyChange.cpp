/*
 * Binds two named events to the component's handlers, so the finish event ends up in the callback
 * given to SetFinishCallBack.
 */
#include "game/challenge/TrophyChange.h"

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "game/shell/SpriteSwitcher.h"

namespace Tessaroo {

TrophyChange::TrophyChange() {
    Bind("OnTrophyChange", [this] { OnTrophyChange(); });
    Bind("OnTrophyChangeFinish", [this] { OnTrophyChangeFinish(); });
}

void TrophyChange::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("txtDay", txtDay);
    fields.Wire("imgTrophy", imgTrophy);
    fields.Wire("csSprite", csSprite);
}

void TrophyChange::OnTrophyChangeFinish() {
    // With no callback set the event passes quietly; calling an empty std::function would throw.
    if (finishCallBack) finishCallBack();
}

}  // namespace Tessaroo
