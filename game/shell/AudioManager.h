#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/shell/ClipLibrary.h"
#include "game/util/AudioIndex.h"

namespace engine {
class App;
class AudioPool;
}  // namespace engine

namespace Tessaroo {

class SoundSink;
class UserData;

// The game's sound effects, one per app (App::Extension<AudioManager>()),
// made in the loading scene. Every clip is read at creation, so playing never
// touches a file. Effects go to a small pool of the engine's sources, one
// free source each, so several overlap; a full pool drops the effect. Once
// made, it plays whatever game code asks of the SoundSink.
class AudioManager {
public:
    static constexpr int POOL_SIZE = 6;

    explicit AudioManager(engine::App& app, int poolSize = POOL_SIZE);
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Where the sound and music switches are read. Until one is given both are
    // on, as they are for a new player. The data must outlive this manager. The
    // music follows its switch from here on.
    void SetUserData(const UserData* data);
    // Starts the music loop when its switch is on and stops it when it is off;
    // a loop already playing goes on where it is.
    void RefreshMusic();
    bool MusicPlaying() const;

    // Silent while the sound switch is off, for ShowMedal and for an index
    // outside the table.
    void PlaySound(AudioIndex index);
    // One play of the clip on the first idle pool source from the round-robin
    // start; ignores the sound switch. Answers the engine source used, or -1
    // when the clip is missing or every pool source is busy.
    int poolPlay(std::shared_ptr<const engine::AudioClip> audioClip,
                 std::string_view clipName = {});
    // Stops the manager's own source.
    void StopSound();
    // Stops every pool source.
    void poolStopSound();

    // The clip an identifier plays; nullptr for ShowMedal or a missing file.
    std::shared_ptr<const engine::AudioClip> Clip(AudioIndex index) const;
    // A clip by resource path, shared with the table when it names one of its files.
    std::shared_ptr<const engine::AudioClip> LoadClip(std::string_view path) {
        return _library.Load(path);
    }
    const std::vector<std::string>& Problems() const { return _library.Problems(); }

    // The resource path of an identifier's clip ("Sounds/ClickBtn"); empty
    // for ShowMedal and values outside the table.
    static std::string_view ClipPath(AudioIndex index);

    int PoolSize() const { return _poolSize; }
    // The engine source at a pool position.
    int PoolSource(int position) const { return _firstPoolSource + position; }
    int OwnSource() const { return _audioSource; }
    int MusicSource() const { return _musicSource; }

    static constexpr std::string_view MUSIC_PATH = "Sounds/Music";
    // The loop sits under the effects, so a clear is heard over it.
    static constexpr float MUSIC_VOLUME = 0.3f;
    // Where the next search starts (modulo the pool size); grows by one per play.
    std::uint64_t RoundRobinIndex() const { return index; }

private:
    engine::AudioPool& _pool;
    SoundSink& _sink;
    ClipLibrary _library;
    std::vector<std::shared_ptr<const engine::AudioClip>> _clips;  // by AudioIndex
    std::shared_ptr<const engine::AudioClip> _music;
    const UserData* _userData = nullptr;
    int _audioSource = 0;
    int _firstPoolSource = 1;
    int _poolSize = POOL_SIZE;
    int _musicSource = -1;  // after the pool; -1 when the engine has no source to spare
    // 64 bits, since it only ever grows.
    std::uint64_t index = 0;
};

}  // namespace Tessaroo
