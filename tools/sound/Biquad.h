#pragma once

namespace Tessaroo::Sound {

enum class FilterType { Lowpass, Highpass, Bandpass };

// A second-order filter whose cutoff may move every sample (for sweeps).
class Biquad {
public:
    Biquad(FilterType type, double q) : _type(type), _q(q) {}

    void Tune(double frequency, double sampleRate);
    double Process(double x);

private:
    FilterType _type;
    double _q;
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

}  // namespace Tessaroo::Sound
