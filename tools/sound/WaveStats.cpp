/*
 * Reduces a clip to a few level and timing figures and prints them as one line. The first pass
 * over the samples finds the peak, which the tail and attack steps then use as their reference, so
 * it has to run first.
 */
#include "WaveStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Tessaroo::Sound {

WaveStats WaveStats::Of(const std::vector<std::int16_t>& samples, int sampleRate) {
    WaveStats stats;
    // Keeps the divisions below from a zero count or rate; the result stays all zeros.
    if (samples.empty() || sampleRate <= 0) return stats;
    stats.seconds = static_cast<double>(samples.size()) / sampleRate;
    double sum = 0;
    double squares = 0;
    for (std::int16_t s : samples) {
        const double v = s / 32768.0;
        sum += v;
        squares += v * v;
        stats.peak = std::max(stats.peak, std::abs(v));
    }
    stats.dc = sum / static_cast<double>(samples.size());
    stats.rms = std::sqrt(squares / static_cast<double>(samples.size()));
    stats.crest = stats.rms > 0 ? stats.peak / stats.rms : 0;
    const std::size_t edge = std::min(samples.size(), EDGE_SAMPLES);
    for (std::size_t i = 0; i < edge; ++i) {
        stats.edge = std::max({stats.edge, std::abs(samples[i] / 32768.0),
                               std::abs(samples[samples.size() - 1 - i] / 32768.0)});
    }
    // Integer division rounds the tail down: 1005 samples check the last 100, and fewer than 10
    // check none.
    const std::size_t tailStart = samples.size() - samples.size() / 10;
    for (std::size_t i = tailStart; i < samples.size(); ++i) {
        stats.tail = std::max(stats.tail, std::abs(samples[i] / 32768.0));
    }
    if (stats.peak > 0) stats.tail /= stats.peak;
    // In a silent clip the first sample already meets the threshold of 0, so attack is 0.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i] / 32768.0) >= stats.peak / 2) {
            stats.attack = static_cast<double>(i) / sampleRate;
            break;
        }
    }
    return stats;
}

std::string WaveStats::Line() const {
    // Zero has no logarithm, so silence prints as -120; 0.5 prints as -6.0.
    auto db = [](double v) { return v > 0 ? 20 * std::log10(v) : -120.0; };
    char text[200];
    std::snprintf(text, sizeof text,
                  "%.3f s  peak %5.1f dB  rms %5.1f dB  crest %4.1f  dc %+.5f  edge %.4f  "
                  "tail %.2f  attack %.3f s",
                  seconds, db(peak), db(rms), crest, dc, edge, tail, attack);
    return text;
}

}  // namespace Tessaroo::Sound
