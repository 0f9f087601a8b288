/*
 * Turns the JSON sound list into checked plans ready for rendering. Load reads the file and Parse
 * walks the sounds and then the music, with MakePlan building each plan and WithInstrument
 * completing each voice before Voice parses it. Names are unique across both lists, and indices
 * among the sounds that have one. Errors gain context on the way out: the voice number in
 * MakePlan, the file and sound in Parse.
 */
#include "SoundSource.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "SoundError.h"
#include "SoundJson.h"

namespace Tessaroo::Sound {

namespace {

// File names come from the source, so only identifier-like names are allowed.
bool IsPlainName(const std::string& name) {
    // The limit counts bytes. The ranges below are spelled out so that the locale plays no part
    // and accented letters fail.
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// A voice may start from a named instrument and change what it lists.
nlohmann::json WithInstrument(const nlohmann::json& voice, const nlohmann::json& instruments) {
    // A voice that is not an object passes through unchanged, and Voice::FromJson then rejects it.
    const auto use = voice.is_object() ? voice.find("use") : voice.end();
    if (use == voice.end()) return voice;
    if (!use->is_string()) throw SoundError("\"use\" must name an instrument");
    const auto instrument = instruments.find(use->get<std::string>());
    if (instrument == instruments.end()) {
        throw SoundError("no instrument \"" + use->get<std::string>() + "\"");
    }
    // This is a copy, so one voice's changes do not reach the next voice that uses the instrument.
    nlohmann::json merged = *instrument;
    nlohmann::json own = voice;
    own.erase("use");
    // A merge patch goes into nested objects, replaces lists whole and removes keys set to null.
    // An instrument filter of {"freq": 800, "q": 2} patched with {"freq": 400} keeps its q of 2.
    merged.merge_patch(own);
    return merged;
}

SoundPlan MakePlan(const nlohmann::json& entry, const nlohmann::json& instruments,
                   std::uint32_t seed, bool loop) {
    SoundPlan plan;
    plan.loop = loop;
    plan.name = ReadText(entry, "name", "");
    // Music has no index, whatever its entry says, so it cannot clash with a sound's index.
    plan.index = loop ? -1 : ReadInteger(entry, "index", -1);
    plan.clip = ReadText(entry, "clip", "");
    plan.duration = ReadNumber(entry, "duration");
    if (loop) {
        if (plan.duration < SoundSource::MIN_LOOP_DURATION ||
            plan.duration > SoundSource::MAX_LOOP_DURATION) {
            throw SoundError("a music \"duration\" must be from 1 to 40 seconds");
        }
    } else if (plan.duration < SoundSource::MIN_DURATION ||
               plan.duration > SoundSource::MAX_DURATION) {
        throw SoundError("\"duration\" must be from 0.05 to 1.5 seconds");
    }
    plan.peak = ReadNumber(entry, "peak", plan.peak);
    if (plan.peak <= 0 || plan.peak > 1) throw SoundError("\"peak\" must be above 0 and at most 1");
    plan.fadeIn = ReadNumber(entry, "fadeIn", plan.fadeIn);
    plan.fadeOut = ReadNumber(entry, "fadeOut", plan.fadeOut);
    // Loops skip this check because RenderSound does not apply fades to them. The default fades
    // add up to 0.014 s and fit even the shortest sound of 0.05 s.
    if (!loop &&
        (plan.fadeIn <= 0 || plan.fadeOut <= 0 || plan.fadeIn + plan.fadeOut > plan.duration)) {
        throw SoundError("fades must be above 0 and fit in the duration");
    }
    const auto voices = entry.find("voices");
    if (voices == entry.end() || !voices->is_array() || voices->empty()) {
        throw SoundError("\"voices\" must list at least one voice");
    }
    for (std::size_t i = 0; i < voices->size(); ++i) {
        try {
            const nlohmann::json voice = WithInstrument((*voices)[i], instruments);
            // The seed comes from the position of the sound and of the voice: voice 3 of sound 2
            // gets 2 * 131 + 3 = 265. Reordering the source therefore changes how its noise
            // sounds.
            for (Voice& v : Voice::FromJson(voice, seed * 131U + static_cast<std::uint32_t>(i))) {
                plan.voices.push_back(std::move(v));
            }
        } catch (const SoundError& error) {
            // Voices are counted from 0 in the message.
            throw SoundError("voice " + std::to_string(i) + ": " + error.what());
        }
    }
    return plan;
}

}  // namespace

std::vector<SoundPlan> SoundSource::Load(const std::filesystem::path& file, int& sampleRate) {
    std::ifstream in(file);
    if (!in) throw SoundError(file.string() + ": cannot open the sound source");
    nlohmann::json document;
    try {
        // Only syntax errors are caught here; Parse adds the file name to its own errors.
        document = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& error) {
        throw SoundError(file.string() + ": not valid JSON: " + error.what());
    }
    return Parse(document, file.string(), sampleRate);
}

std::vector<SoundPlan> SoundSource::Parse(const nlohmann::json& document, const std::string& where,
                                          int& sampleRate) {
    const auto sounds = document.is_object() ? document.find("sounds") : document.end();
    if (!document.is_object() || sounds == document.end() || !sounds->is_array()) {
        throw SoundError(where + ": expected an object with a \"sounds\" list");
    }
    std::vector<SoundPlan> plans;
    std::set<std::string> names;
    std::set<int> indices;
    // Declared outside the try block so that the handlers can name the sound. It is empty until
    // the first entry's name is read, and the message then names only the file.
    std::string name;
    try {
        sampleRate = ReadInteger(document, "sampleRate", 44100);
        const nlohmann::json instruments = document.value("instruments", nlohmann::json::object());
        if (sampleRate < 8000 || sampleRate > 96000) throw SoundError("bad \"sampleRate\"");
        const nlohmann::json music = document.value("music", nlohmann::json::array());
        if (!music.is_array()) throw SoundError("\"music\" must be a list");
        // Sounds come first and music second, in one loop, so both share the set of names and the
        // running count that seeds them. Adding a sound shifts the seeds of all the music.
        for (const bool loop : {false, true}) {
            for (const nlohmann::json& entry : loop ? music : *sounds) {
                if (!entry.is_object()) throw SoundError("every sound entry must be an object");
                name = ReadText(entry, "name", "");
                if (!IsPlainName(name)) {
                    throw SoundError("name \"" + name + "\" must be 1-64 letters, digits or _");
                }
                // The handler below puts the file and the name in front of this short message.
                if (!names.insert(name).second) throw SoundError("listed twice");
                SoundPlan plan = MakePlan(entry, instruments,
                                          static_cast<std::uint32_t>(plans.size() + 1), loop);
                // An index of -1 means none and may repeat.
                if (plan.index >= 0 && !indices.insert(plan.index).second) {
                    throw SoundError("index " + std::to_string(plan.index) + " has another sound");
                }
                plans.push_back(std::move(plan));
            }
        }
    } catch (const SoundError& error) {
        throw SoundError(where + (name.empty() ? "" : ": sound \"" + name + "\"") + ": " +
                         error.what());
    } catch (const nlohmann::json::exception& error) {
        throw SoundError(where + (name.empty() ? "" : ": sound \"" + name + "\"") + ": " +
                         error.what());
    }
    return plans;
}

}  // namespace Tessaroo::Sound
