/*
 * Reads typed values out of JSON objects and turns note names into frequencies. A missing key
 * gives the fallback where there is one, but a key with the wrong type throws SoundError, so a
 * mistake in the source is not hidden by a default. ReadFrequency accepts either a number or a
 * name and passes names to ParseNote.
 */
#include "SoundJson.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "SoundError.h"

namespace Tessaroo::Sound {

double ReadNumber(const nlohmann::json& object, const std::string& key) {
    const auto it = object.find(key);
    if (it == object.end()) throw SoundError("missing number \"" + key + "\"");
    if (!it->is_number()) throw SoundError("\"" + key + "\" must be a number");
    return it->get<double>();
}

double ReadNumber(const nlohmann::json& object, const std::string& key, double fallback) {
    // The fallback covers only an absent key; an explicit null is present and throws.
    return object.contains(key) ? ReadNumber(object, key) : fallback;
}

int ReadInteger(const nlohmann::json& object, const std::string& key, int fallback) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    // A number written as 3.0 is stored as floating point and is rejected here.
    if (!it->is_number_integer()) throw SoundError("\"" + key + "\" must be an integer");
    return it->get<int>();
}

std::string ReadText(const nlohmann::json& object, const std::string& key,
                     const std::string& fallback) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_string()) throw SoundError("\"" + key + "\" must be a text");
    return it->get<std::string>();
}

double ParseNote(const std::string& note) {
    static constexpr int SEMITONES[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') {
        throw SoundError("bad note \"" + note + "\" (expected e.g. A4, C#5, Eb3)");
    }
    int semitone = SEMITONES[note[0] - 'A'];
    std::size_t pos = 1;
    if (note[pos] == '#') {
        ++semitone;
        ++pos;
    } else if (note[pos] == 'b') {
        --semitone;
        ++pos;
    }
    // Exactly one octave digit must be left. For "A#" pos is 2, so the size test fails before
    // note[2] is looked at, and "A10" fails because two digits remain.
    if (pos + 1 != note.size() || note[pos] < '0' || note[pos] > '8') {
        throw SoundError("bad note \"" + note + "\" (expected e.g. A4, C#5, Eb3)");
    }
    const int octave = note[pos] - '0';
    // Octaves change at C and A is 9 semitones above it. Eb3 has semitone 3, which gives 3 - 9 -
    // 12 = -18 and about 155.6 Hz; Cb4 has semitone -1 and lands on B3.
    const int fromA4 = semitone - 9 + (octave - 4) * 12;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

double ReadFrequency(const nlohmann::json& value, const std::string& what) {
    if (value.is_number()) {
        const double hz = value.get<double>();
        if (hz <= 0 || hz > 20000) throw SoundError(what + " must be from 0 to 20000 Hz");
        return hz;
    }
    // Names need no range check: the highest that parses, B#8, is about 8372 Hz.
    if (value.is_string()) return ParseNote(value.get<std::string>());
    throw SoundError(what + " must be a frequency in Hz or a note name");
}

}  // namespace Tessaroo::Sound
