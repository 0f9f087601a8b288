#include "engine/audio/AudioPool.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float SAMPLE_SCALE = 1.0f / 32768.0f;

bool Playable(const std::shared_ptr<const AudioClip>& clip) {
    return clip && clip->sampleRate > 0 && clip->Frames() > 0;
}

}  // namespace

AudioPool::AudioPool(int sourceCount)
    : _sources(static_cast<std::size_t>(std::max(1, sourceCount))) {}

int AudioPool::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (!Playable(clip)) return -1;
    std::lock_guard lock(_mutex);
    std::size_t chosen = 0;
    bool found = false;
    for (std::size_t i = 0; i < _sources.size() && !found; ++i) {
        if (!_sources[i].playing) {
            chosen = i;
            found = true;
        }
    }
    if (!found) {
        for (std::size_t i = 1; i < _sources.size(); ++i) {
            if (_sources[i].startOrder < _sources[chosen].startOrder) chosen = i;
        }
    }
    Start(_sources[chosen], std::move(clip), volume, loop);
    return static_cast<int>(chosen);
}

bool AudioPool::PlayOn(int source, std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (!Playable(clip) || source < 0 || source >= SourceCount()) return false;
    std::lock_guard lock(_mutex);
    Start(_sources[static_cast<std::size_t>(source)], std::move(clip), volume, loop);
    return true;
}

void AudioPool::Start(Source& source, std::shared_ptr<const AudioClip> clip, float volume,
                      bool loop) {
    source.clip = std::move(clip);
    source.position = 0;
    source.volume = std::max(0.0f, volume);
    source.loop = loop;
    source.playing = true;
    source.startOrder = _nextStartOrder++;
}

bool AudioPool::IsPlaying(int source) const {
    if (source < 0 || source >= SourceCount()) return false;
    std::lock_guard lock(_mutex);
    return _sources[static_cast<std::size_t>(source)].playing;
}

void AudioPool::Stop(int source) {
    if (source < 0 || source >= SourceCount()) return;
    std::lock_guard lock(_mutex);
    Source& s = _sources[static_cast<std::size_t>(source)];
    s.playing = false;
    s.clip.reset();
}

void AudioPool::StopAll() {
    std::lock_guard lock(_mutex);
    for (Source& s : _sources) {
        s.playing = false;
        s.clip.reset();
    }
}

void AudioPool::SetMasterVolume(float volume) {
    std::lock_guard lock(_mutex);
    _masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioPool::MasterVolume() const {
    std::lock_guard lock(_mutex);
    return _masterVolume;
}

void AudioPool::SetMuted(bool muted) {
    std::lock_guard lock(_mutex);
    _muted = muted;
}

bool AudioPool::IsMuted() const {
    std::lock_guard lock(_mutex);
    return _muted;
}

void AudioPool::SetDeviceMixing(bool deviceMixing) {
    std::lock_guard lock(_mutex);
    _deviceMixing = deviceMixing;
}

bool AudioPool::DeviceMixing() const {
    std::lock_guard lock(_mutex);
    return _deviceMixing;
}

void AudioPool::Update(float deltaTime) {
    std::lock_guard lock(_mutex);
    for (Source& s : _sources) {
        if (s.playing && !_deviceMixing && deltaTime > 0) {
            Advance(s, static_cast<double>(deltaTime) * s.clip->sampleRate);
        }
        if (!s.playing) s.clip.reset();
    }
}

bool AudioPool::NeedsFrames() const {
    std::lock_guard lock(_mutex);
    if (_deviceMixing) return false;
    return std::any_of(_sources.begin(), _sources.end(),
                       [](const Source& s) { return s.playing && !s.loop; });
}

bool AudioPool::Advance(Source& source, double clipFrames) {
    source.position += clipFrames;
    const auto frames = static_cast<double>(source.clip->Frames());
    if (source.position < frames) return true;
    if (source.loop) {
        source.position = std::fmod(source.position, frames);
        return true;
    }
    source.playing = false;
    return false;
}

void AudioPool::Mix(float* out, int frames, int outputRate, int outputChannels) {
    if (!out || frames <= 0 || outputChannels <= 0) return;
    const std::size_t count = static_cast<std::size_t>(frames) * outputChannels;
    std::fill(out, out + count, 0.0f);
    if (outputRate <= 0) return;
    std::lock_guard lock(_mutex);
    const float master = _muted ? 0.0f : _masterVolume;
    for (Source& s : _sources) {
        if (s.playing) MixSource(s, s.volume * master, out, frames, outputRate, outputChannels);
    }
    // Peak limiter: the gain drops at once to what keeps the frame under the
    // ceiling, then recovers smoothly, so stacked clips are squeezed, not clipped.
    const float release = 1.0f / (RELEASE_SECONDS * static_cast<float>(outputRate));
    for (int f = 0; f < frames; ++f) {
        float* frame = out + static_cast<std::size_t>(f) * outputChannels;
        float peak = 0;
        for (int c = 0; c < outputChannels; ++c) peak = std::max(peak, std::abs(frame[c]));
        _limiterGain = std::min(1.0f, _limiterGain + release);
        if (peak * _limiterGain > LIMIT) _limiterGain = LIMIT / peak;
        _stats.minGain = std::min(_stats.minGain, _limiterGain);
        for (int c = 0; c < outputChannels; ++c) {
            const float v = frame[c] * _limiterGain;
            if (std::abs(v) >= 1.0f) ++_stats.clamped;
            frame[c] = std::clamp(v, -1.0f, 1.0f);
            _stats.peak = std::max(_stats.peak, std::abs(frame[c]));
        }
    }
    _stats.samples += count;
}

AudioPool::MixStats AudioPool::Stats() const {
    std::lock_guard lock(_mutex);
    return _stats;
}

void AudioPool::MixSource(Source& source, float gain, float* out, int frames, int outputRate,
                          int outputChannels) {
    const AudioClip& clip = *source.clip;
    const std::size_t clipFrames = clip.Frames();
    const std::size_t channels = static_cast<std::size_t>(clip.channels);
    const double step = static_cast<double>(clip.sampleRate) / outputRate;
    for (int f = 0; f < frames; ++f) {
        const auto index = static_cast<std::size_t>(source.position);
        const auto frac = static_cast<float>(source.position - static_cast<double>(index));
        // The last frame blends into the first of the next loop, or holds.
        const std::size_t next = index + 1 < clipFrames ? index + 1 : (source.loop ? 0 : index);
        auto sample = [&](std::size_t channel) {
            const float a = clip.samples[index * channels + channel];
            const float b = clip.samples[next * channels + channel];
            return (a + (b - a) * frac) * SAMPLE_SCALE * gain;
        };
        float* frame = out + static_cast<std::size_t>(f) * outputChannels;
        if (channels == 1) {
            const float v = sample(0);
            for (int c = 0; c < outputChannels; ++c) frame[c] += v;
        } else if (outputChannels == 1) {
            frame[0] += 0.5f * (sample(0) + sample(1));
        } else {
            frame[0] += sample(0);
            frame[1] += sample(1);
        }
        if (!Advance(source, step)) break;
    }
}

}  // namespace engine
