/*
 * Runs one tween that writes the floored running score into a set of texts while a sound plays.
 * The tween's kill callback stops the sound, so Stop, a restart and the owner's end share one way
 * out.
 */
#include "game/round/ScoreCountUp.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/App.h"
#include "engine/render/Text.h"
#include "engine/tween/TweenManager.h"
#include "game/shell/AudioManager.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

void ScoreCountUp::Start(engine::App& app, int score, std::vector<engine::Text*> texts,
                         engine::Node* owner) {
    Stop();
    // The order matters: killing the old tween stops the pooled sound, so playing the new one
    // before Stop would silence it.
    app.Extension<SoundSink>().PlaySound(AudioIndex::IncreaseScore);
    _tween = app.Tweens().Number(
        0.0f, static_cast<float>(score), SECONDS,
        [texts = std::move(texts)](float value) {
            const std::string shown = std::to_string(static_cast<int>(std::floor(value)));
            for (engine::Text* text : texts)
                if (text) text->text = shown;
        },
        owner);
    // Only a manager that exists: a popup must not load every clip to stop a sound.
    _tween->OnKill([&app] {
        if (app.HasExtension<AudioManager>()) app.Extension<AudioManager>().poolStopSound();
    });
}

void ScoreCountUp::Stop() {
    if (_tween) _tween->Kill();
    _tween.reset();
}

}  // namespace Tessaroo
