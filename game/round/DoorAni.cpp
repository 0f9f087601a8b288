/*
 * Turns named clip events into calls on the round and switches the settings button around the
 * door's movement. PlayAudioDoor disables the button along with the sound, and ShowTouchBlocks
 * enables it again after telling the round.
 */
#include "game/round/DoorAni.h"

#include "engine/core/App.h"
#include "engine/input/Button.h"
#include "engine/resources/FieldSet.h"
#include "game/round/IDoorRound.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

DoorAni::DoorAni() {
    // Bound at creation: an event may fire on the first frame the clip plays.
    Bind("PlayAudioDoor", [this] { PlayAudioDoor(); });
    Bind("ShowTouchBlocks", [this] { ShowTouchBlocks(); });
    Bind("AfterCloseDoor", [this] { AfterCloseDoor(); });
}

void DoorAni::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("btnSettings", btnSettings);
}

void DoorAni::SetSettingsEnabled(bool enabled) {
    if (btnSettings) btnSettings->SetInteractable(enabled);
}

void DoorAni::PlayAudioDoor() {
    SetSettingsEnabled(false);
    GetApp().Extension<SoundSink>().PlaySound(AudioIndex::MoveDoor);
}

void DoorAni::ShowTouchBlocks() {
    if (_round) _round->ShowTouchBlocks();
    SetSettingsEnabled(true);
}

// Leaves the button alone: once PlayAudioDoor has switched it off, nothing in this class enables
// it before the next ShowTouchBlocks.
void DoorAni::AfterCloseDoor() {
    if (_round) _round->AfterCloseDoor();
}

}  // namespace Tessaroo
