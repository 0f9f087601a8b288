#include "engine/backend/sdl/SdlAudioDevice.h"

#include "engine/audio/AudioPool.h"

namespace engine {

namespace {
constexpr int PREFERRED_RATE = 48000;
constexpr int PREFERRED_CHANNELS = 2;
constexpr int BUFFER_FRAMES = 1024;  // ~21 ms: short enough for a tap sound to feel immediate
}  // namespace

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
    wanted.freq = PREFERRED_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = PREFERRED_CHANNELS;
    wanted.samples = BUFFER_FRAMES;
    wanted.callback = &SdlAudioDevice::Fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // The format stays float (SDL converts if the hardware wants another);
    // the rate and channel count are whatever the device likes.
    _device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (_device == 0) {
        _problem = SDL_GetError();
        return;
    }
    _rate = obtained.freq;
    _channels = obtained.channels;
    _pool.SetDeviceMixing(true);
    SDL_PauseAudioDevice(_device, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (_device != 0) {
        // Closing waits for the callback, so the pool is not touched after this.
        SDL_CloseAudioDevice(_device);
        _pool.SetDeviceMixing(false);
    }
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Fill(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int channels = device->_channels > 0 ? device->_channels : 1;
    const int frames = bytes / static_cast<int>(sizeof(float) * channels);
    device->_pool.Mix(reinterpret_cast<float*>(stream), frames, device->_rate, channels);
}

}  // namespace engine
