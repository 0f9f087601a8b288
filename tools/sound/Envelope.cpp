/*
 * Computes the loudness of a voice at a given time from its start. FromJson reads the times and
 * bounds them so that At can divide by them, and At multiplies the attack, hold and decay level by
 * a closing release.
 */
#include "Envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "SoundError.h"
#include "SoundJson.h"

namespace Tessaroo::Sound {

Envelope Envelope::FromJson(const nlohmann::json& source, double length) {
    Envelope envelope;
    // The floor of half a millisecond keeps the division by the attack in At away from zero.
    envelope._attack = std::max(ReadNumber(source, "attack", envelope._attack), 0.0005);
    envelope._hold = ReadNumber(source, "hold", 0);
    envelope._decay = ReadNumber(source, "decay", 0);
    envelope._length = length;
    // The release takes at most half the voice: one of 0.02 s in a voice of 0.03 s becomes 0.015
    // s.
    envelope._release = std::min(ReadNumber(source, "release", envelope._release), length / 2);
    if (envelope._decay < 0 || envelope._hold < 0) {
        throw SoundError("\"decay\" and \"hold\" cannot be negative");
    }
    return envelope;
}

double Envelope::At(double t) const {
    if (t < 0 || t >= _length) return 0;
    double level = 1;
    if (t < _attack) {
        level = t / _attack;
    } else if (_decay > 0 && t > _attack + _hold) {
        level = std::exp(-(t - _attack - _hold) / _decay);
    }
    const double left = _length - t;
    // Since t is below the length, left is above zero, so a release of 0 never gets to the
    // division.
    if (left < _release) {
        level *= 0.5 - 0.5 * std::cos(std::numbers::pi * left / _release);
    }
    return level;
}

}  // namespace Tessaroo::Sound
