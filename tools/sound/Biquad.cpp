/*
 * Runs a second-order recursive filter one sample at a time. Tune turns a cutoff into coefficients
 * already divided by a0, and Process applies them to the last two inputs and outputs. Until Tune
 * is called, samples pass through unchanged. Tune leaves that history alone, so the cutoff can
 * move between samples without restarting the filter.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tessaroo::Sound {

void Biquad::Tune(double frequency, double sampleRate) {
    // The ceiling stays below half the sample rate, which keeps sin(w) and so alpha above zero; at
    // 44100 Hz it is 19845 Hz.
    const double f = std::clamp(frequency, 10.0, sampleRate * 0.45);
    const double w = 2 * std::numbers::pi * f / sampleRate;
    const double alpha = std::sin(w) / (2 * _q);
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    switch (_type) {
        case FilterType::Lowpass:
            _b0 = (1 - c) / 2 / a0;
            _b1 = (1 - c) / a0;
            _b2 = _b0;
            break;
        case FilterType::Highpass:
            _b0 = (1 + c) / 2 / a0;
            _b1 = -(1 + c) / a0;
            _b2 = _b0;
            break;
        case FilterType::Bandpass:
            _b0 = alpha / a0;
            _b1 = 0;
            _b2 = -alpha / a0;
            break;
    }
    _a1 = -2 * c / a0;
    _a2 = (1 - alpha) / a0;
}

double Biquad::Process(double x) {
    const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return y;
}

}  // namespace Tessaroo::Sound
