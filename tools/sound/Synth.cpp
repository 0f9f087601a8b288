/*
 * Renders one plan into 16-bit samples. The voices are added into one buffer, a loop's tail is
 * folded back over its start, slow drift is filtered out, and the fades and peak level come last.
 * The order matters: the peak is measured after the mean and the fades are applied, so the loudest
 * sample ends up at the level asked for.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tessaroo::Sound {

namespace {

constexpr double LOOP_TAIL_SECONDS = 3;

}  // namespace

std::vector<std::int16_t> RenderSound(const SoundPlan& plan, int sampleRate) {
    const auto frames = static_cast<std::size_t>(std::lround(plan.duration * sampleRate));
    // A loop's notes ring on past its end; that tail sounds again over its start.
    const std::size_t tail =
        plan.loop ? static_cast<std::size_t>(LOOP_TAIL_SECONDS * sampleRate) : 0;
    std::vector<double> mix(frames + tail, 0.0);
    for (const Voice& voice : plan.voices) voice.Render(mix, sampleRate);
    // The tail can be longer than the loop, hence the modulo: a loop of 1 s takes its 3 s tail in
    // three layers.
    for (std::size_t i = 0; i < tail; ++i) mix[i % frames] += mix[frames + i];
    mix.resize(frames);

    // One-pole DC blocker (about 20 Hz), then the mean of what is left. A loop
    // goes through it twice, so its start continues from its own end.
    double previousIn = 0;
    double previousOut = 0;
    const double r = 1 - 2 * std::numbers::pi * 20 / sampleRate;
    // The second pass must filter the same input again with the state left by the first, so the
    // input is kept apart from the output.
    const std::vector<double> dry = mix;
    for (int pass = plan.loop ? 2 : 1; pass > 0; --pass) {
        for (std::size_t i = 0; i < frames; ++i) {
            const double out = dry[i] - previousIn + r * previousOut;
            previousIn = dry[i];
            previousOut = out;
            mix[i] = out;
        }
    }
    auto fade = [&](std::size_t i) {
        if (plan.loop) return 1.0;
        const double t = static_cast<double>(i) / sampleRate;
        // Counted from the last sample, so that one is exactly zero, like the first.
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
    // The mean is weighted by the fade so that the samples add up to zero after fading, not
    // before.
    const double mean = weight > 0 ? sum / weight : 0;
    double peak = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        mix[i] = (mix[i] - mean) * fade(i);
        peak = std::max(peak, std::abs(mix[i]));
    }
    // A silent mix has no peak to divide by and stays silent. A peak of 0.7 becomes about 22937.
    const double scale = peak > 0 ? plan.peak * 32767.0 / peak : 0;
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] =
            static_cast<std::int16_t>(std::clamp(std::lround(mix[i] * scale), -32767L, 32767L));
    }
    return samples;
}

}  // namespace Tessaroo::Sound
