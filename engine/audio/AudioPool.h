#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// A fixed set of sources that play decoded clips. Without a device the
// positions advance on the game clock in Update(), so a headless run knows
// when a sound has ended; with a device, its audio thread calls Mix() and
// that advances them instead. All members are safe to call from both threads.
class AudioPool {
public:
    static constexpr int DEFAULT_SOURCE_COUNT = 16;

    explicit AudioPool(int sourceCount = DEFAULT_SOURCE_COUNT);
    AudioPool(const AudioPool&) = delete;
    AudioPool& operator=(const AudioPool&) = delete;

    int SourceCount() const { return static_cast<int>(_sources.size()); }

    // Plays on a free source, or else on the one that started longest ago.
    // Answers the source index, or -1 for an empty clip.
    int Play(std::shared_ptr<const AudioClip> clip, float volume = 1, bool loop = false);
    // Plays on the given source, cutting what it played. False for a bad
    // index or an empty clip.
    bool PlayOn(int source, std::shared_ptr<const AudioClip> clip, float volume = 1,
                bool loop = false);
    bool IsPlaying(int source) const;
    void Stop(int source);
    void StopAll();

    void SetMasterVolume(float volume);  // clamped to 0..1
    float MasterVolume() const;
    // Muted sources keep playing silently, so timing stays the same.
    void SetMuted(bool muted);
    bool IsMuted() const;

    // The frame loop's step: advances positions unless a device mixes, and
    // lets go of finished clips (so the audio thread never frees one).
    void Update(float deltaTime);
    // Whether Update has to run on the coming frames: a sound with an end that
    // no device plays advances on the game clock. A loop has no end to reach.
    bool NeedsFrames() const;

    void SetDeviceMixing(bool deviceMixing);
    bool DeviceMixing() const;
    // Audio thread: writes frames * outputChannels interleaved samples in
    // -1..1, resampling each source linearly and summing them through a
    // limiter, so the loudest pile-up of clips stays under LIMIT.
    void Mix(float* out, int frames, int outputRate, int outputChannels);

    // What Mix has written so far: a check that the mix keeps its headroom.
    struct MixStats {
        std::uint64_t samples = 0;
        std::uint64_t clamped = 0;  // samples that reached full scale
        float peak = 0;             // the largest output sample
        float minGain = 1;          // the deepest the limiter went
    };
    MixStats Stats() const;

    // The limiter's ceiling (about -1 dBFS) and how fast it lets go again.
    static constexpr float LIMIT = 0.89f;
    static constexpr float RELEASE_SECONDS = 0.25f;

private:
    struct Source {
        std::shared_ptr<const AudioClip> clip;
        // In frames of the clip, fixed point with 32 bits below the point:
        // the mix steps it with one integer add per output frame.
        std::uint64_t position = 0;
        float volume = 1;
        bool loop = false;
        bool playing = false;
        std::uint64_t startOrder = 0;
    };

    void Start(Source& source, std::shared_ptr<const AudioClip> clip, float volume, bool loop);
    // Moves a source on by a number of clip frames (fixed point); false once it has ended.
    static bool Advance(Source& source, std::uint64_t clipFrames);
    static void MixSource(Source& source, float gain, float* out, int frames, int outputRate,
                          int outputChannels);
    void Limit(float* out, int frames, int outputRate, int outputChannels, float peak);

    mutable std::mutex _mutex;
    std::vector<Source> _sources;
    std::uint64_t _nextStartOrder = 0;
    float _masterVolume = 1;
    bool _muted = false;
    bool _deviceMixing = false;
    float _limiterGain = 1;
    MixStats _stats;
};

}  // namespace engine
