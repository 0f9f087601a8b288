#include "engine/backend/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cstdint>

#include "engine/audio/AudioPool.h"

namespace engine {

namespace {

// When the driver cannot say what its device plays.
constexpr int FALLBACK_RATE = 48000;
constexpr int FALLBACK_CHANNELS = 2;
// What SDL's 16-bit sample count holds.
constexpr int MOST_FRAMES = 32768;

// The formats the mix writes itself; SDL converts any other.
bool MixWrites(SDL_AudioFormat format) {
    return format == AUDIO_F32SYS || format == AUDIO_S16SYS || format == AUDIO_S32SYS;
}

}  // namespace

int SdlAudioDevice::BufferFramesFor(int rate) {
    const long long most = static_cast<long long>(rate) * LONGEST_BUFFER_MS / 1000;
    int frames = 1;
    while (frames * 2LL <= most && frames * 2 <= MOST_FRAMES) frames *= 2;
    return frames;
}

SdlAudioDevice::SdlAudioDevice(AudioPool& pool, const std::string& driver) : _pool(pool) {
    if (!driver.empty())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    _subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!_subsystem) {
        _problem = SDL_GetError();
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = FALLBACK_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = FALLBACK_CHANNELS;
    // What the device plays natively, where the driver can tell.
    SDL_AudioSpec native{};
    if (SDL_GetDefaultAudioInfo(nullptr, &native, 0) == 0) {
        if (native.freq > 0) wanted.freq = native.freq;
        // Mono or stereo: the game's sounds have no surround to place.
        if (native.channels > 0) wanted.channels = std::min<Uint8>(native.channels, 2);
        if (MixWrites(native.format)) wanted.format = native.format;
    }
    wanted.samples = static_cast<Uint16>(BufferFramesFor(wanted.freq));
    wanted.callback = &SdlAudioDevice::Fill;
    wanted.userdata = this;
    // Whatever the device settles on is what the callback gets, so SDL runs no
    // converter behind it; only a sample format the mix cannot write is
    // left to SDL.
    if (!Open(wanted, SDL_AUDIO_ALLOW_ANY_CHANGE)) return;
    if (!MixWrites(_format)) {
        SDL_CloseAudioDevice(_device);
        _device = 0;
        wanted.format = AUDIO_F32SYS;
        if (!Open(wanted, SDL_AUDIO_ALLOW_ANY_CHANGE & ~SDL_AUDIO_ALLOW_FORMAT_CHANGE)) return;
    }
    _scratch.assign(
        _format == AUDIO_F32SYS ? 0 : static_cast<std::size_t>(_bufferFrames) * _channels, 0.0f);
    _pool.SetDeviceMixing(true);
    SDL_PauseAudioDevice(_device, 0);
}

bool SdlAudioDevice::Open(const SDL_AudioSpec& wanted, int allowedChanges) {
    SDL_AudioSpec obtained{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, allowedChanges);
    if (_device == 0) {
        _problem = SDL_GetError();
        return false;
    }
    _rate = obtained.freq;
    _channels = obtained.channels > 0 ? obtained.channels : 1;
    _bufferFrames = obtained.samples;
    _format = obtained.format;
    return true;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (_device != 0) {
        // Closing waits for the callback, so the pool is not touched after this.
        SDL_CloseAudioDevice(_device);
        _pool.SetDeviceMixing(false);
    }
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

template <typename Sample>
void SdlAudioDevice::FillInteger(Sample* out, int frames, double fullScale) {
    const int most = static_cast<int>(_scratch.size()) / _channels;
    if (most <= 0) {
        std::fill(out, out + static_cast<std::size_t>(std::max(frames, 0)) * _channels, Sample{0});
        return;
    }
    while (frames > 0) {
        const int n = std::min(frames, most);
        _pool.Mix(_scratch.data(), n, _rate, _channels);
        const std::size_t count = static_cast<std::size_t>(n) * _channels;
        // The mix stays within -1..1, so the scaled samples fit.
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = static_cast<Sample>(_scratch[i] * fullScale);
        }
        out += count;
        frames -= n;
    }
}

void SdlAudioDevice::Fill(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int channels = device->_channels;
    switch (device->_format) {
        case AUDIO_S16SYS:
            device->FillInteger(reinterpret_cast<std::int16_t*>(stream),
                                bytes / static_cast<int>(sizeof(std::int16_t) * channels), 32767.0);
            break;
        case AUDIO_S32SYS:
            device->FillInteger(reinterpret_cast<std::int32_t*>(stream),
                                bytes / static_cast<int>(sizeof(std::int32_t) * channels),
                                2147483647.0);
            break;
        default:
            device->_pool.Mix(reinterpret_cast<float*>(stream),
                              bytes / static_cast<int>(sizeof(float) * channels), device->_rate,
                              channels);
            break;
    }
}

}  // namespace engine
