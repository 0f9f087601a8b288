#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Decoded sound: 16-bit samples, interleaved when there are two channels.
struct AudioClip {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;

    std::size_t Frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double Duration() const {
        return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0;
    }
};

}  // namespace engine
