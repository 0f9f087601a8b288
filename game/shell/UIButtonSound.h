#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace Tessaroo {

// Gives a button its own click sound. The click is heard even with the
// sound switch off: it tells the player the press was taken.
class UIButtonSound : public engine::Behaviour {
public:
    // A sound resource path ("Sounds/ClickBtn"); empty for no sound.
    std::string SoundClip;

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Awake() override;
    void Start() override;

private:
    // Listens to the node's button once; a button added later is found at Start.
    void Hook();
    void OnClick();
    // Again only when SoundClip has changed since.
    void LoadClip();

    std::shared_ptr<const engine::AudioClip> _clip;
    std::string _loadedPath;
    bool _hooked = false;
};

}  // namespace Tessaroo
