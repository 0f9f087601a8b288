/*
 * Plays sound effects through a rotating pool of sources and keeps looped music on a source of its
 * own. The constructor divides up the sources, loads the clips and registers with the shared sink,
 * so requests made there arrive at PlaySound, which checks the player's setting and passes the
 * clip to poolPlay. Music does not start until SetUserData or RefreshMusic is called.
 */
#include "game/shell/AudioManager.h"

#include <algorithm>
#include <array>

#include "engine/audio/AudioPool.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "game/playerdata/UserData.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

namespace {

// The clip files are named after the identifiers; ShowMedal has none.
constexpr std::array<std::string_view, AUDIO_INDEX_COUNT> CLIP_PATHS = {
    "Sounds/ClickBtn",
    "Sounds/DropBack",
    "Sounds/DropDown",
    "Sounds/ClearLine",
    "Sounds/Good",
    "Sounds/Cool",
    "Sounds/Excellent",
    "Sounds/Amazing",
    "Sounds/Revive",
    "Sounds/NewRecord",
    "Sounds/GameOver",
    "Sounds/IncreaseScore",
    "Sounds/MoveDoor",
    "Sounds/GetGold",
    "Sounds/Task_Gift",
    "Sounds/Spin_Start",
    "Sounds/Spin_Gift",
    "Sounds/Ice_Show",
    "Sounds/Ice_Broken",
    "Sounds/HighScoreReward",
    "",
    "Sounds/BestInGame",
    "Sounds/BestInResult",
    "Sounds/Steak1",
    "Sounds/Steak2",
    "Sounds/Steak3",
    "Sounds/Steak4",
    "Sounds/Steak5",
};

// Hands the sink's requests on; a named type so the destructor can tell
// whether the sink still points here.
struct Forward {
    // Not owned; the manager's destructor takes this object out of the sink before the pointer can
    // dangle.
    AudioManager* manager;
    void operator()(AudioIndex index) const { manager->PlaySound(index); }
};

}  // namespace

std::string_view AudioManager::ClipPath(AudioIndex index) {
    const int value = static_cast<int>(index);
    if (value < 0 || value >= AUDIO_INDEX_COUNT) return {};
    return CLIP_PATHS[static_cast<std::size_t>(value)];
}

AudioManager::AudioManager(engine::App& app, int poolSize)
    : _pool(app.Audio()),
      _sink(app.Extension<SoundSink>()),
      _library(app.GetResources(), &app.Extension<engine::Log>()) {
    // Source 0 is the manager's own; the pool follows it.
    const int sources = _pool.SourceCount();
    _audioSource = 0;
    _firstPoolSource = sources > 1 ? 1 : 0;
    // With 8 sources and a poolSize of 4, the pool takes 1 to 4 and music gets 5. A poolSize of 10
    // is cut to 7, which leaves no source for music. With a single source, the pool shares source
    // 0.
    _poolSize = std::clamp(poolSize, 1, std::max(1, sources - _firstPoolSource));
    _clips.reserve(AUDIO_INDEX_COUNT);
    // Each path adds an entry, even the empty one, so that positions in _clips match the
    // AudioIndex values.
    for (std::string_view path : CLIP_PATHS) _clips.push_back(_library.Load(path));
    const int afterPool = _firstPoolSource + _poolSize;
    if (afterPool < sources) _musicSource = afterPool;
    _music = _library.Load(MUSIC_PATH);
    _sink.player = Forward{this};
}

void AudioManager::SetUserData(const UserData* data) {
    _userData = data;
    RefreshMusic();
}

void AudioManager::RefreshMusic() {
    if (_musicSource < 0 || !_music) return;
    // Without user data, music counts as enabled, as sound does in PlaySound.
    const bool on = !_userData || _userData->MusicEnable();
    if (!on) {
        _pool.Stop(_musicSource);
    } else if (!_pool.IsPlaying(_musicSource)) {
        // Reached only when the source is silent, so a refresh does not restart music that is
        // already playing.
        _pool.PlayOn(_musicSource, _music, MUSIC_VOLUME, true);
    }
}

bool AudioManager::MusicPlaying() const {
    return _musicSource >= 0 && _pool.IsPlaying(_musicSource);
}

AudioManager::~AudioManager() {
    // Cleared only if the sink still points here; a manager created later may have put itself in
    // this place.
    if (const Forward* f = _sink.player.target<Forward>(); f && f->manager == this) {
        _sink.player = nullptr;
    }
}

std::shared_ptr<const engine::AudioClip> AudioManager::Clip(AudioIndex index) const {
    const int value = static_cast<int>(index);
    if (value < 0 || value >= AUDIO_INDEX_COUNT) return nullptr;
    return _clips[static_cast<std::size_t>(value)];
}

void AudioManager::PlaySound(AudioIndex index) {
    if (_userData && !_userData->SoundEnable()) return;
    if (auto clip = Clip(index)) poolPlay(std::move(clip));
}

int AudioManager::poolPlay(std::shared_ptr<const engine::AudioClip> audioClip,
                           std::string_view /*clipName*/) {
    if (!audioClip) return -1;
    const auto size = static_cast<std::uint64_t>(_poolSize);
    for (std::uint64_t k = 0; k < size; ++k) {
        // The search starts after the source used last and wraps round: with 4 sources and index
        // at 6 it tries 2, 3, 0, 1. If all are busy the sound is dropped, and index moves only
        // when a clip starts.
        const int source = PoolSource(static_cast<int>((index + k) % size));
        if (_pool.IsPlaying(source)) continue;
        if (!_pool.PlayOn(source, std::move(audioClip))) return -1;
        ++index;
        return source;
    }
    return -1;
}

void AudioManager::StopSound() {
    // Effects from PlaySound run on the pool, so with more than one source this does not silence
    // them; poolStopSound does.
    _pool.Stop(_audioSource);
}

void AudioManager::poolStopSound() {
    for (int k = 0; k < _poolSize; ++k) _pool.Stop(PoolSource(k));
}

}  // namespace Tessaroo
