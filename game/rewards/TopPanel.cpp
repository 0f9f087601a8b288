/*
 * Binds two events by name: AniStart switches the settings button off, and OpenDoor passes the
 * call on to the round that ReviveLink gives at that moment, or does nothing when there is none.
 */
#include "game/rewards/TopPanel.h"

#include "engine/core/App.h"
#include "engine/input/Button.h"
#include "engine/resources/FieldSet.h"
#include "game/round/IReviveRound.h"
#include "game/round/ReviveLink.h"

namespace Tessaroo {

TopPanel::TopPanel() {
    Bind("AniStart", [this] { AniStart(); });
    Bind("OpenDoor", [this] { OpenDoor(); });
}

void TopPanel::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("btnSettings", btnSettings);
}

void TopPanel::AniStart() {
    if (btnSettings) btnSettings->SetInteractable(false);
}

void TopPanel::OpenDoor() {
    if (IReviveRound* round = ReviveLink::Round(GetApp())) round->OpenDoor();
}

}  // namespace Tessaroo
