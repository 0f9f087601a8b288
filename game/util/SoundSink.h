#pragma once

#include <array>
#include <functional>
#include <optional>

#include "game/util/AudioIndex.h"

namespace engine {
class App;
}

namespace Tessaroo {

// Where game code asks for a sound effect: the app's one instance
// (App::Extension<SoundSink>()). It counts every request, so tests can see
// what was asked and when, and hands it to `player` once the audio manager
// has plugged one in. Counting needs no allocation, so asking is free in play.
class SoundSink {
public:
    SoundSink() = default;
    // Requests also go to the app's trace, by the identifier's name.
    explicit SoundSink(engine::App& app) : _app(&app) {}

    void PlaySound(AudioIndex index);

    // Requests of one identifier since the start or the last Reset.
    int Count(AudioIndex index) const;
    int Total() const { return _total; }
    std::optional<AudioIndex> Last() const { return _last; }
    void Reset();

    std::function<void(AudioIndex)> player;

private:
    engine::App* _app = nullptr;
    std::array<int, AUDIO_INDEX_COUNT> _counts{};
    int _total = 0;
    std::optional<AudioIndex> _last;
};

}  // namespace Tessaroo
