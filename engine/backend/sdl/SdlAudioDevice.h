#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace engine {

class AudioPool;

// SDL's audio output, its thread mixing the pool. Without a device the game
// plays silently: the pool keeps timing sounds on the game clock.
// The device is asked for what it plays natively (its rate, channels and,
// when the mix can write it, its sample format), so SDL converts nothing on
// the way; its buffer is as long as a tap's sound may wait to be mixed.
class SdlAudioDevice {
public:
    // The longest a buffer lasts: a sound asked for waits at most this long
    // for the callback that mixes it, and the thread wakes once per buffer.
    // 47 ms keeps 2048 frames at both 44.1 and 48 kHz.
    static constexpr int LONGEST_BUFFER_MS = 47;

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
    int BufferFrames() const { return _bufferFrames; }
    SDL_AudioFormat Format() const { return _format; }

    // Frames per buffer at a rate: the longest power of two lasting at most
    // LONGEST_BUFFER_MS. SDL 2.26 rounds any other count up to one for the
    // drivers that need it, and then fills past its own buffer.
    static int BufferFramesFor(int rate);

private:
    bool Open(const SDL_AudioSpec& wanted, int allowedChanges);
    static void Fill(void* self, Uint8* stream, int bytes);
    // Mixes into the scratch buffer and writes it in the device's integer format.
    template <typename Sample>
    void FillInteger(Sample* out, int frames, double fullScale);

    AudioPool& _pool;
    SDL_AudioDeviceID _device = 0;
    bool _subsystem = false;
    int _rate = 0;
    int _channels = 0;
    int _bufferFrames = 0;
    SDL_AudioFormat _format = AUDIO_F32SYS;
    std::vector<float> _scratch;  // one buffer, for a device that does not take floats
    std::string _problem;
};

}  // namespace engine
