/*
 * Plays a chosen clip when the button on the same node is clicked. Awake hooks the button and
 * loads the clip, and Start tries the hook once more and logs if there is still no button. A click
 * loads again only if the path has changed.
 */
#include "game/shell/UIButtonSound.h"

#include <cstdio>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/resources/FieldSet.h"
#include "game/shell/AudioManager.h"

namespace Tessaroo {

void UIButtonSound::DescribeFields(engine::FieldSet& fields) {
    fields.Field("SoundClip", SoundClip);
}

void UIButtonSound::Awake() {
    Hook();
    // Read now, so the first click touches no file.
    LoadClip();
}

void UIButtonSound::Start() {
    if (_hooked) return;
    Hook();
    if (!_hooked) {
        GetApp().Extension<engine::Log>().Printf("UIButtonSound on %s: no Button to sound\n",
                                                 GetNode()->Path().c_str());
    }
}

void UIButtonSound::Hook() {
    if (_hooked) return;
    auto* button = GetNode()->GetComponent<engine::Button>();
    if (!button) return;
    // The button lives on this node, so it never calls a freed listener.
    button->AddListener([this] { OnClick(); });
    // Set only once a button was found, so Start can retry after a failed Awake, and a second
    // listener never doubles the sound.
    _hooked = true;
}

void UIButtonSound::OnClick() {
    if (SoundClip.empty()) return;
    LoadClip();
    GetApp().Extension<AudioManager>().poolPlay(_clip, "click");
}

void UIButtonSound::LoadClip() {
    // An empty path matches the initial _loadedPath, so a button without a sound loads nothing.
    if (SoundClip == _loadedPath) return;
    _clip = GetApp().Extension<AudioManager>().LoadClip(SoundClip);
    _loadedPath = SoundClip;
}

}  // namespace Tessaroo
