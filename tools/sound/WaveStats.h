#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tessaroo::Sound {

// What can be checked of a clip without listening to it.
struct WaveStats {
    double seconds = 0;
    double peak = 0;  // 0 to 1 of full scale
    double rms = 0;   // 0 to 1 of full scale
    double dc = 0;    // mean, 0 to 1 of full scale
    static constexpr std::size_t EDGE_SAMPLES = 10;

    double edge = 0;    // largest magnitude in the first and last EDGE_SAMPLES
    double tail = 0;    // largest magnitude in the last tenth, over the peak
    double crest = 0;   // peak over rms
    double attack = 0;  // seconds until the clip first reaches half its peak

    static WaveStats Of(const std::vector<std::int16_t>& samples, int sampleRate);
    std::string Line() const;
};

}  // namespace Tessaroo::Sound
