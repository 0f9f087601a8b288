#pragma once

#include <SDL.h>

#include <string>

namespace engine {

class AudioPool;

// SDL's audio output, its thread mixing the pool. Without a device the game
// plays silently: the pool keeps timing sounds on the game clock.
class SdlAudioDevice {
public:
    // `driver` empty lets SDL choose (SDL_AUDIODRIVER still applies).
    SdlAudioDevice(AudioPool& pool, const std::string& driver);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool IsOpen() const { return _device != 0; }
    // Why there is no device, when there is none.
    const std::string& Problem() const { return _problem; }
    int Rate() const { return _rate; }
    int Channels() const { return _channels; }

private:
    static void Fill(void* self, Uint8* stream, int bytes);

    AudioPool& _pool;
    SDL_AudioDeviceID _device = 0;
    bool _subsystem = false;
    int _rate = 0;
    int _channels = 0;
    std::string _problem;
};

}  // namespace engine
