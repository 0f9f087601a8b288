/*
 * Counts each sound request, traces it when an app is attached, then passes it to the plugged-in
 * player.
 */
#include "game/util/SoundSink.h"

#include "engine/core/App.h"
#include "engine/trace/Trace.h"

namespace Tessaroo {

namespace {
bool Known(AudioIndex index) {
    const int value = static_cast<int>(index);
    return value >= 0 && value < AUDIO_INDEX_COUNT;
}
}  // namespace

void SoundSink::PlaySound(AudioIndex index) {
    if (Known(index)) {
        ++_counts[static_cast<std::size_t>(index)];
    }
    // An index outside the table has no counter, yet it still moves the total and becomes the last
    // request.
    ++_total;
    _last = index;
    if (_app) _app->Extension<engine::Trace>().Record("sound", AudioIndexName(index));
    if (player) {
        player(index);
    }
}

int SoundSink::Count(AudioIndex index) const {
    return Known(index) ? _counts[static_cast<std::size_t>(index)] : 0;
}

void SoundSink::Reset() {
    _counts.fill(0);
    _total = 0;
    _last.reset();
}

}  // namespace Tessaroo
