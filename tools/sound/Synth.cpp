#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tessaroo::Sound {

std::vector<std::int16_t> RenderSound(const SoundPlan& plan, int sampleRate) {
    const auto frames = static_cast<std::size_t>(std::lround(plan.duration * sampleRate));
    std::vector<double> mix(frames, 0.0);
    for (const Voice& voice : plan.voices) voice.Render(mix, sampleRate);

    // One-pole DC blocker (about 20 Hz), then the mean of what is left.
    double previousIn = 0;
    double previousOut = 0;
    const double r = 1 - 2 * std::numbers::pi * 20 / sampleRate;
    for (double& v : mix) {
        const double out = v - previousIn + r * previousOut;
        previousIn = v;
        previousOut = out;
        v = out;
    }
    auto fade = [&](std::size_t i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double left = static_cast<double>(frames - 1 - i) / sampleRate;
        double k = 1;
        if (t < plan.fadeIn) k *= 0.5 - 0.5 * std::cos(std::numbers::pi * t / plan.fadeIn);
        if (left < plan.fadeOut) k *= 0.5 - 0.5 * std::cos(std::numbers::pi * left / plan.fadeOut);
        return k;
    };
    double sum = 0;
    double weight = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        sum += mix[i] * fade(i);
        weight += fade(i);
    }
    const double mean = weight > 0 ? sum / weight : 0;
    double peak = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        mix[i] = (mix[i] - mean) * fade(i);
        peak = std::max(peak, std::abs(mix[i]));
    }
    const double scale = peak > 0 ? plan.peak * 32767.0 / peak : 0;
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] =
            static_cast<std::int16_t>(std::clamp(std::lround(mix[i] * scale), -32767L, 32767L));
    }
    return samples;
}

}  // namespace Tessaroo::Sound
