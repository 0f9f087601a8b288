#include "engine/audio/AudioPool.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float SAMPLE_SCALE = 1.0f / 32768.0f;
constexpr int FRACTION_BITS = 32;
constexpr float FRACTION_SCALE = 1.0f / 4294967296.0f;

// How far the clip moves per output frame, in fixed point, to the nearest.
std::uint64_t ClipStep(int clipRate, int outputRate) {
    const auto rate = static_cast<std::uint64_t>(outputRate);
    return ((static_cast<std::uint64_t>(clipRate) << FRACTION_BITS) + rate / 2) / rate;
}

// The blend weight from a position's fraction, from its top 31 bits: a signed
// conversion, which vector code has and an unsigned one lacks.
float Weight(std::uint64_t position) {
    return static_cast<float>(
               static_cast<std::int32_t>(static_cast<std::uint32_t>(position) >> 1)) *
           (2 * FRACTION_SCALE);
}

float Lerp(float a, float b, float frac) {
    return a + (b - a) * frac;
}

// Adds a frame of the clip (a mono clip's left is also its right) to an output frame.
void Put(float* frame, float left, float right, int clipChannels, int outputChannels) {
    if (clipChannels == 1) {
        for (int c = 0; c < outputChannels; ++c) frame[c] += left;
    } else if (outputChannels == 1) {
        frame[0] += 0.5f * (left + right);
    } else {
        frame[0] += left;
        frame[1] += right;
    }
}

// The largest magnitude, in independent lanes so the compiler can vectorise it.
float Peak(const float* samples, std::size_t count) {
    constexpr std::size_t LANES = 8;
    float lanes[LANES] = {};
    std::size_t i = 0;
    for (; i + LANES <= count; i += LANES) {
        for (std::size_t k = 0; k < LANES; ++k) {
            lanes[k] = std::max(lanes[k], std::abs(samples[i + k]));
        }
    }
    for (; i < count; ++i) lanes[0] = std::max(lanes[0], std::abs(samples[i]));
    return *std::max_element(lanes, lanes + LANES);
}

// Mixes n output frames whose clip frames and the ones after them all lie in
// the clip, so no frame needs a check; answers the position after them.
using MixRun = std::uint64_t (*)(const std::int16_t* samples, std::uint64_t position,
                                 std::uint64_t step, float scale, float* out, int n,
                                 int outputChannels);

// CLIP_CHANNELS in the clip; OUTPUT_CHANNELS out, or 0 for any number.
// A block's sample pairs are gathered first, so the blend and the sum after
// it run as vector code.
template <int CLIP_CHANNELS, int OUTPUT_CHANNELS>
std::uint64_t Run(const std::int16_t* samples, std::uint64_t position, std::uint64_t step,
                  float scale, float* out, int n, int outputChannels) {
    constexpr int BLOCK = 64;
    const int stride = OUTPUT_CHANNELS > 0 ? OUTPUT_CHANNELS : outputChannels;
    std::int16_t from[CLIP_CHANNELS][BLOCK];
    std::int16_t to[CLIP_CHANNELS][BLOCK];
    float weight[BLOCK];
    for (int done = 0; done < n; done += BLOCK) {
        const int m = std::min(BLOCK, n - done);
        std::uint64_t at = position;
        for (int f = 0; f < m; ++f, at += step) {
            const std::int16_t* frame =
                samples + static_cast<std::size_t>(at >> FRACTION_BITS) * CLIP_CHANNELS;
            for (int c = 0; c < CLIP_CHANNELS; ++c) {
                from[c][f] = frame[c];
                to[c][f] = frame[CLIP_CHANNELS + c];
            }
        }
        // The fractions alone step in 32 bits, which vector code does cheaply.
        auto fraction = static_cast<std::uint32_t>(position);
        const auto fractionStep = static_cast<std::uint32_t>(step);
        for (int f = 0; f < m; ++f, fraction += fractionStep) weight[f] = Weight(fraction);
        position = at;
        float* block = out + static_cast<std::size_t>(done) * stride;
        constexpr int RIGHT = CLIP_CHANNELS - 1;  // a mono clip's right is its left
        for (int f = 0; f < m; ++f) {
            const float left = Lerp(from[0][f], to[0][f], weight[f]) * scale;
            const float right = Lerp(from[RIGHT][f], to[RIGHT][f], weight[f]) * scale;
            Put(block + static_cast<std::size_t>(f) * stride, left, right, CLIP_CHANNELS, stride);
        }
    }
    return position;
}

MixRun RunFor(int clipChannels, int outputChannels) {
    if (clipChannels == 1) {
        return outputChannels == 2 ? Run<1, 2> : outputChannels == 1 ? Run<1, 1> : Run<1, 0>;
    }
    return outputChannels == 2 ? Run<2, 2> : outputChannels == 1 ? Run<2, 1> : Run<2, 0>;
}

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
            const auto clipFrames = static_cast<double>(s.clip->Frames());
            double frames = static_cast<double>(deltaTime) * s.clip->sampleRate;
            // A long step past the end: a loop is where the remainder says.
            if (frames >= clipFrames) frames = s.loop ? std::fmod(frames, clipFrames) : clipFrames;
            Advance(s, static_cast<std::uint64_t>(std::ldexp(frames, FRACTION_BITS)));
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

bool AudioPool::Advance(Source& source, std::uint64_t clipFrames) {
    source.position += clipFrames;
    const std::uint64_t end = static_cast<std::uint64_t>(source.clip->Frames()) << FRACTION_BITS;
    if (source.position < end) return true;
    if (source.loop) {
        source.position %= end;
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
    bool sounding = false;
    for (Source& s : _sources) {
        if (!s.playing) continue;
        const float gain = s.volume * master;
        sounding = sounding || gain > 0;
        MixSource(s, gain, out, frames, outputRate, outputChannels);
    }
    Limit(out, frames, outputRate, outputChannels, sounding ? Peak(out, count) : 0.0f);
    _stats.samples += count;
}

// Peak limiter: the gain drops at once to what keeps the frame under the
// ceiling, then recovers smoothly, so stacked clips are squeezed, not clipped.
void AudioPool::Limit(float* out, int frames, int outputRate, int outputChannels, float peak) {
    // Nothing reaches the ceiling and the gain is back at one: every sample
    // would pass as it is, so the usual case costs one look at the peak.
    if (_limiterGain >= 1.0f && peak <= LIMIT) {
        _stats.peak = std::max(_stats.peak, peak);
        return;
    }
    const float release = 1.0f / (RELEASE_SECONDS * static_cast<float>(outputRate));
    for (int f = 0; f < frames; ++f) {
        float* frame = out + static_cast<std::size_t>(f) * outputChannels;
        float framePeak = 0;
        for (int c = 0; c < outputChannels; ++c)
            framePeak = std::max(framePeak, std::abs(frame[c]));
        _limiterGain = std::min(1.0f, _limiterGain + release);
        if (framePeak * _limiterGain > LIMIT) _limiterGain = LIMIT / framePeak;
        _stats.minGain = std::min(_stats.minGain, _limiterGain);
        for (int c = 0; c < outputChannels; ++c) {
            const float v = frame[c] * _limiterGain;
            if (std::abs(v) >= 1.0f) ++_stats.clamped;
            frame[c] = std::clamp(v, -1.0f, 1.0f);
            _stats.peak = std::max(_stats.peak, std::abs(frame[c]));
        }
    }
}

AudioPool::MixStats AudioPool::Stats() const {
    std::lock_guard lock(_mutex);
    return _stats;
}

void AudioPool::MixSource(Source& source, float gain, float* out, int frames, int outputRate,
                          int outputChannels) {
    const AudioClip& clip = *source.clip;
    const std::uint64_t step = ClipStep(clip.sampleRate, outputRate);
    // Silent (muted, or at no volume): only its time passes.
    if (!(gain > 0)) {
        Advance(source, step * static_cast<std::uint64_t>(frames));
        return;
    }
    const auto clipFrames = static_cast<std::uint64_t>(clip.Frames());
    // Before this position a frame and the one after it are both in the clip.
    const std::uint64_t lastFrame = (clipFrames - 1) << FRACTION_BITS;
    const std::uint64_t end = clipFrames << FRACTION_BITS;
    const MixRun run = RunFor(clip.channels, outputChannels);
    const float scale = SAMPLE_SCALE * gain;
    const std::int16_t* samples = clip.samples.data();
    const auto channels = static_cast<std::size_t>(clip.channels);
    int f = 0;
    while (f < frames) {
        float* at = out + static_cast<std::size_t>(f) * outputChannels;
        if (source.position < lastFrame) {
            const std::uint64_t fit = (lastFrame - source.position + step - 1) / step;
            const int n = static_cast<int>(std::min<std::uint64_t>(fit, frames - f));
            source.position = run(samples, source.position, step, scale, at, n, outputChannels);
            f += n;
            // A step longer than a frame may have jumped past the end.
            if (source.position >= end && !Advance(source, 0)) return;
            continue;
        }
        // The last frame blends into the first of the next loop, or holds.
        const std::size_t index = static_cast<std::size_t>(source.position >> FRACTION_BITS);
        const std::size_t next = source.loop ? 0 : index;
        const float frac = Weight(source.position);
        const float left = Lerp(samples[index * channels], samples[next * channels], frac) * scale;
        const float right =
            channels == 2
                ? Lerp(samples[index * channels + 1], samples[next * channels + 1], frac) * scale
                : left;
        Put(at, left, right, static_cast<int>(channels), outputChannels);
        ++f;
        if (!Advance(source, step)) return;
    }
}

}  // namespace engine
