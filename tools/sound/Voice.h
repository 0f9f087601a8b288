#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "Biquad.h"
#include "Envelope.h"

namespace Tessaroo::Sound {

// One sounding part of a clip, added into the mix:
// - "tone": an oscillator ("wave": sine, triangle, square, saw, or
//   "partials" [[ratio, gain, decay scale]] for bells) with a pitch sweep
//   ("to", "sweep": exp or lin, "sweepTime") and vibrato;
// - "noise": white, pink or brown noise through a swept filter;
// - "knock": a struck body: a short filtered noise click ringing a bank of
//   decaying resonances ("modes", wood by default).
// A voice with "notes": [[at, note], [at, note, length], ...] plays once per note.
class Voice {
public:
    static std::vector<Voice> FromJson(const nlohmann::json& source, std::uint32_t seed);

    void Render(std::vector<double>& mix, int sampleRate) const;

private:
    enum class Type { Tone, Noise, Knock };
    enum class Wave { Sine, Triangle, Square, Saw };
    enum class Color { White, Pink, Brown };
    struct Partial {
        double ratio = 1;
        double gain = 1;
        double decay = 1;  // times the voice's decay; 0 keeps the envelope alone
    };

    static Voice Parse(const nlohmann::json& source, std::uint32_t seed);
    double Frequency(double t) const;
    void RenderTone(std::vector<double>& out, int rate) const;
    void RenderNoise(std::vector<double>& out, int rate) const;
    void RenderKnock(std::vector<double>& out, int rate) const;

    Type _type = Type::Tone;
    Wave _wave = Wave::Sine;
    Color _color = Color::White;
    double _start = 0;
    double _length = 0.2;
    double _gain = 1;
    double _freq = 440;
    double _to = 0;  // 0: no sweep
    double _sweepTime = 0;
    bool _expSweep = true;
    double _vibratoRate = 0;
    double _vibratoDepth = 0;
    double _pan = 0;
    std::vector<Partial> _partials;
    Envelope _envelope;
    bool _filtered = false;
    FilterType _filterType = FilterType::Lowpass;
    double _filterFreq = 1000;
    double _filterTo = 0;
    double _q = 0.707;
    double _decay = 0.08;
    double _click = 0.003;
    double _brightness = 4000;
    double _clickGain = 0.3;
    double _drop = 0;
    std::uint32_t _seed = 1;
};

}  // namespace Tessaroo::Sound
