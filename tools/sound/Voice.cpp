/*
 * Builds voices from JSON and adds their samples to a mix. FromJson expands a list of notes into
 * one voice each, and Parse checks every field up front, so rendering has no errors to report.
 * Render picks the generator for the voice's type, which fills a buffer of its own; the gain and
 * envelope are applied in one place afterwards. Tones and knocks take their pitch from Frequency
 * at every sample, while noise sweeps its filter instead. Random numbers depend only on the seed,
 * so a voice renders the same each time.
 */
#include "Voice.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "SoundError.h"
#include "SoundJson.h"

namespace Tessaroo::Sound {

namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;

// xorshift32: noise that is the same on every run.
class NoiseSource {
public:
    // A state of zero would stay zero for ever under shifts and xors, so seed 0 is replaced.
    explicit NoiseSource(std::uint32_t seed) : _state(seed ? seed : 0x9e3779b9U) {}
    double Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // Maps the state to between -1 and 1; the midpoint 2147483648 gives 0.
        return static_cast<double>(_state) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t _state;
};

// Band-limited step correction, so square and saw waves do not alias.
double PolyBlep(double t, double dt) {
    // t is the phase from 0 to 1 and dt the phase covered by one sample. The correction runs from
    // -1 to 0 in the sample after the step and from 0 to 1 in the one before it, and is 0
    // elsewhere.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

}  // namespace

std::vector<Voice> Voice::FromJson(const nlohmann::json& source, std::uint32_t seed) {
    if (!source.is_object()) throw SoundError("a voice must be an object");
    const auto notes = source.find("notes");
    // Without notes the source describes a single voice.
    if (notes == source.end()) return {Parse(source, seed)};
    if (!notes->is_array() || notes->empty()) {
        throw SoundError("\"notes\" must list [at, note] or [at, note, length]");
    }
    std::vector<Voice> voices;
    for (const nlohmann::json& note : *notes) {
        if (!note.is_array() || note.size() < 2 || note.size() > 3 || !note[0].is_number()) {
            throw SoundError("a note must be [at, note] or [at, note, length]");
        }
        // Each note starts as a copy of the whole voice, so it shares every field not replaced
        // below.
        nlohmann::json one = source;
        one.erase("notes");
        // Note times count from the voice's own start: a start of 0.5 and a note at 0.25 begin at
        // 0.75 s.
        one["start"] = ReadNumber(source, "start", 0) + note[0].get<double>();
        one["freq"] = note[1];
        if (note.size() == 3) one["length"] = note[2];
        if (source.contains("to")) {
            // A sweep keeps its interval on every note.
            const double ratio = ReadFrequency(source["to"], "\"to\"") /
                                 ReadFrequency(source.at("freq"), "\"freq\"");
            // With "freq" at 440 and "to" at 880 the ratio is 2, so every note sweeps up one
            // octave from its own pitch.
            one["to"] = ReadFrequency(note[1], "a note") * ratio;
        }
        // Each note gets its own seed, or the noise in a run of knocks would be identical. The
        // first note keeps the seed passed in.
        voices.push_back(Parse(one, seed + static_cast<std::uint32_t>(voices.size()) * 7919U));
    }
    return voices;
}

Voice Voice::Parse(const nlohmann::json& source, std::uint32_t seed) {
    Voice voice;
    const std::string type = ReadText(source, "type", "");
    if (type == "tone") {
        voice._type = Type::Tone;
    } else if (type == "noise") {
        voice._type = Type::Noise;
    } else if (type == "knock") {
        voice._type = Type::Knock;
    } else {
        throw SoundError("unknown voice type \"" + type + "\" (tone, noise or knock)");
    }
    // The arithmetic is unsigned and wraps by design. A "seed" of 0, the default, leaves just the
    // one derived from the position.
    voice._seed = static_cast<std::uint32_t>(ReadInteger(source, "seed", 0)) * 2654435761U + seed;
    voice._start = ReadNumber(source, "start", 0);
    voice._length = ReadNumber(source, "length", voice._length);
    // Checked before the envelope is built, since its release is limited by the length.
    if (voice._start < 0 || voice._length <= 0) {
        throw SoundError("a voice needs \"start\" >= 0 and \"length\" > 0");
    }
    voice._gain = ReadNumber(source, "gain", 1);
    voice._envelope = Envelope::FromJson(source, voice._length);
    // Noise has no pitch of its own; its colour and filter shape it.
    if (voice._type != Type::Noise) {
        const auto freq = source.find("freq");
        if (freq == source.end()) throw SoundError("a " + type + " needs \"freq\"");
        voice._freq = ReadFrequency(*freq, "\"freq\"");
    }
    if (const auto to = source.find("to"); to != source.end()) {
        voice._to = ReadFrequency(*to, "\"to\"");
    }
    // By default the sweep lasts as long as the voice; with a shorter time the pitch stays at the
    // target afterwards.
    voice._sweepTime = ReadNumber(source, "sweepTime", voice._length);
    const std::string sweep = ReadText(source, "sweep", "exp");
    if (sweep != "exp" && sweep != "lin") throw SoundError("\"sweep\" must be exp or lin");
    voice._expSweep = sweep == "exp";
    // The defaults for rate and depth apply only if a "vibrato" entry exists.
    if (const auto vibrato = source.find("vibrato"); vibrato != source.end()) {
        voice._vibratoRate = ReadNumber(*vibrato, "rate", 5);
        voice._vibratoDepth = ReadNumber(*vibrato, "depth", 0.01);
    }
    const std::string wave = ReadText(source, "wave", "sine");
    static const std::pair<const char*, Wave> WAVES[] = {{"sine", Wave::Sine},
                                                         {"triangle", Wave::Triangle},
                                                         {"square", Wave::Square},
                                                         {"saw", Wave::Saw}};
    const auto match = std::find_if(std::begin(WAVES), std::end(WAVES),
                                    [&](const auto& w) { return wave == w.first; });
    if (match == std::end(WAVES)) throw SoundError("unknown wave \"" + wave + "\"");
    voice._wave = match->second;
    const std::string color = ReadText(source, "color", "white");
    if (color == "white") {
        voice._color = Color::White;
    } else if (color == "pink") {
        voice._color = Color::Pink;
    } else if (color == "brown") {
        voice._color = Color::Brown;
    } else {
        throw SoundError("unknown noise color \"" + color + "\"");
    }
    if (const auto filter = source.find("filter"); filter != source.end()) {
        voice._filtered = true;
        const std::string kind = ReadText(*filter, "type", "lowpass");
        if (kind == "lowpass") {
            voice._filterType = FilterType::Lowpass;
        } else if (kind == "highpass") {
            voice._filterType = FilterType::Highpass;
        } else if (kind == "bandpass") {
            voice._filterType = FilterType::Bandpass;
        } else {
            throw SoundError("unknown filter \"" + kind + "\"");
        }
        voice._filterFreq =
            ReadFrequency(filter->value("freq", nlohmann::json(1000)), "filter \"freq\"");
        if (filter->contains("to"))
            voice._filterTo = ReadFrequency((*filter)["to"], "filter \"to\"");
        // The floor keeps Biquad::Tune from dividing by zero.
        voice._q = std::max(ReadNumber(*filter, "q", 0.707), 0.1);
    }
    // Knocks and tones share the same storage under different keys, so "partials" on a knock is
    // not read.
    const char* partialKey = voice._type == Type::Knock ? "modes" : "partials";
    if (const auto partials = source.find(partialKey); partials != source.end()) {
        if (!partials->is_array())
            throw SoundError(std::string("\"") + partialKey + "\" must be a list");
        for (const nlohmann::json& p : *partials) {
            if (!p.is_array() || p.size() < 2 || p.size() > 3 || !p[0].is_number() ||
                !p[1].is_number() || (p.size() == 3 && !p[2].is_number())) {
                throw SoundError(std::string("each of \"") + partialKey +
                                 "\" must be [ratio, gain] or [ratio, gain, decay scale]");
            }
            // The third number scales the common decay time and defaults to 1.
            voice._partials.push_back(
                {p[0].get<double>(), p[1].get<double>(), p.size() == 3 ? p[2].get<double>() : 1.0});
        }
    } else if (voice._type == Type::Knock) {
        // The first bending modes of a wooden bar.
        voice._partials = {{1, 1, 1}, {2.76, 0.45, 0.5}, {5.40, 0.2, 0.3}, {8.93, 0.08, 0.2}};
    }
    // Here too one field has two keys: "ring" for a knock, "partialDecay" for the other types.
    voice._decay = ReadNumber(source, voice._type == Type::Knock ? "ring" : "partialDecay", 0.08);
    voice._click = ReadNumber(source, "click", 0.003);
    voice._brightness = ReadNumber(source, "brightness", 4000);
    voice._clickGain = ReadNumber(source, "clickGain", 0.3);
    voice._drop = ReadNumber(source, "drop", 0);
    return voice;
}

double Voice::Frequency(double t) const {
    double f = _freq;
    if (_to > 0 && _sweepTime > 0) {
        const double k = std::min(t / _sweepTime, 1.0);
        // Halfway from 440 to 880 Hz the exponential sweep is at about 622 Hz, an equal musical
        // step from both ends, and the linear one at 660 Hz. ReadFrequency lets only positive
        // values through, which the division and the power need.
        f = _expSweep ? _freq * std::pow(_to / _freq, k) : _freq + (_to - _freq) * k;
    }
    if (_vibratoDepth > 0) f *= 1 + _vibratoDepth * std::sin(TWO_PI * _vibratoRate * t);
    // A quick fall in pitch at the start: a drop of 0.5 begins at 1.5 times the pitch and is down
    // to about 1.18 times after 15 ms.
    if (_drop != 0) f *= 1 + _drop * std::exp(-t / 0.015);
    return f;
}

void Voice::Render(std::vector<double>& mix, int sampleRate) const {
    const auto first = static_cast<std::size_t>(std::lround(_start * sampleRate));
    const auto count = static_cast<std::size_t>(std::lround(_length * sampleRate));
    // This has to come before the subtraction below, which is unsigned and would wrap to a huge
    // size.
    if (first >= mix.size()) return;
    // A voice that runs past the end of the mix is cut there. For loops RenderSound makes the mix
    // longer, so their notes can ring out.
    std::vector<double> out(std::min(count, mix.size() - first), 0.0);
    switch (_type) {
        case Type::Tone:
            RenderTone(out, sampleRate);
            break;
        case Type::Noise:
            RenderNoise(out, sampleRate);
            break;
        case Type::Knock:
            RenderKnock(out, sampleRate);
            break;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // Adding rather than assigning lets voices overlap.
        mix[first + i] += out[i] * _gain * _envelope.At(t);
    }
}

void Voice::RenderTone(std::vector<double>& out, int rate) const {
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The part of a cycle covered by one sample: 441 Hz at a rate of 44100 gives 0.01.
        const double dt = Frequency(t) / rate;
        double v = 0;
        if (!_partials.empty()) {
            for (const Partial& p : _partials) {
                // A decay scale of 0 or less keeps the partial at a steady level.
                const double fade = p.decay > 0 ? std::exp(-t / (_decay * p.decay)) : 1.0;
                // Partials close to half the sample rate would fold back as false tones, so they
                // are left out. At 44100 Hz the fifth partial of 4000 Hz gives 0.4535 and is
                // dropped. The test runs on every sample because a sweep can carry a partial
                // across the limit.
                if (p.ratio * dt < 0.45) v += p.gain * fade * std::sin(TWO_PI * phase * p.ratio);
            }
        } else {
            switch (_wave) {
                case Wave::Sine:
                    v = std::sin(TWO_PI * phase);
                    break;
                case Wave::Triangle:
                    // Runs from -1 at phase 0 up to 1 at phase 0.5 and back.
                    v = 1 - 4 * std::abs(phase - 0.5);
                    break;
                case Wave::Square:
                    // A square wave steps twice per cycle, up at 0 and down at 0.5. The second
                    // correction therefore uses the phase shifted by half a cycle and the opposite
                    // sign.
                    v = (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) -
                        PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
                    break;
                case Wave::Saw:
                    // The only step is the fall from 1 to -1 where the phase wraps.
                    v = 2 * phase - 1 - PolyBlep(phase, dt);
                    break;
            }
        }
        out[i] = v;
        // Phase is added up step by step rather than taken as frequency times time, so a changing
        // pitch does not make the wave jump.
        phase += dt;
        // The wave shapes and PolyBlep rely on a phase from 0 up to 1.
        phase -= std::floor(phase);
    }
}

void Voice::RenderNoise(std::vector<double>& out, int rate) const {
    NoiseSource noise(_seed);
    Biquad filter(_filterType, _q);
    double b0 = 0, b1 = 0, b2 = 0, brown = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = noise.Next();
        if (_color == Color::Pink) {
            // A three-pole approximation of a 1/f spectrum.
            b0 = 0.99765 * b0 + v * 0.0990460;
            b1 = 0.96300 * b1 + v * 0.2965164;
            b2 = 0.57000 * b2 + v * 1.0526913;
            // The v on the right is still the white sample, mixed in directly beside the three
            // filtered ones.
            v = (b0 + b1 + b2 + v * 0.1848) * 0.25;
        } else if (_color == Color::Brown) {
            // A running sum of the noise; the division makes old values fade, so the sum stays
            // between -1 and 1 instead of wandering off.
            brown = (brown + 0.02 * v) / 1.02;
            v = brown * 3.5;
        }
        if (_filtered) {
            double f = _filterFreq;
            // The filter sweeps over the whole voice length and always by equal ratios, whatever
            // "sweep" and "sweepTime" say.
            if (_filterTo > 0) f *= std::pow(_filterTo / _filterFreq, std::min(t / _length, 1.0));
            // Must run before the first Process, since an untuned filter would let the noise
            // through unchanged.
            filter.Tune(f, rate);
            v = filter.Process(v);
        }
        out[i] = v;
    }
}

void Voice::RenderKnock(std::vector<double>& out, int rate) const {
    NoiseSource noise(_seed);
    // The strike rings the modes with one impulse, so every note of a run
    // sounds equally loud; a short click of softened noise adds the contact.
    const double smooth = std::exp(-TWO_PI * _brightness / rate);
    double click = 0;
    struct Mode {
        double y1 = 0, y2 = 0, r = 0, gain = 0, ratio = 1;
    };
    std::vector<Mode> modes;
    for (const Partial& p : _partials) {
        Mode m;
        // The factor per sample that brings a mode down to 1/e after its decay time: 0.08 s with a
        // scale of 0.5 gives 0.04 s. The floor of 2 ms keeps the divisor above zero.
        m.r = std::exp(-1.0 / (std::max(_decay * p.decay, 0.002) * rate));
        // A soft strike (low brightness) hardly sounds the high modes.
        const double f = _freq * p.ratio;
        // A mode right at the brightness frequency keeps half its gain, and one at twice that
        // frequency a fifth.
        m.gain = p.gain / (1 + (f / _brightness) * (f / _brightness));
        m.ratio = p.ratio;
        modes.push_back(m);
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The burst stops after eight time constants, when it is down to about 0.0003 of its
        // start; the default click of 3 ms gives 24 ms. With a click of 0 the test fails at once
        // and nothing is divided by zero.
        const double strike = t < _click * 8 ? noise.Next() * std::exp(-t / _click) : 0.0;
        // A one-pole low-pass that takes the harshness off the burst; a higher brightness lets
        // more of it through.
        click = (1 - smooth) * strike + smooth * click;
        const double f = Frequency(t);
        double v = click * _clickGain;
        for (Mode& m : modes) {
            // Worked out again at each sample, because sweep, vibrato and drop move all modes
            // together.
            const double w = TWO_PI * f * m.ratio / rate;
            // Skips modes above 0.45 of the sample rate, the same limit as for the partials of a
            // tone.
            if (w >= std::numbers::pi * 0.9) continue;
            // Two-pole resonator; an impulse of sin(w) rings it at amplitude 1.
            const double y =
                2 * m.r * std::cos(w) * m.y1 - m.r * m.r * m.y2 + (i == 0 ? std::sin(w) : 0.0);
            // The older value must be saved before y1 is overwritten.
            m.y2 = m.y1;
            m.y1 = y;
            v += y * m.gain;
        }
        out[i] = v;
    }
}

}  // namespace Tessaroo::Sound
