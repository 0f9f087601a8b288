/*
 * Turns parsed JSON into an AnimationClip, checking every value it takes on the way and throwing a
 * ResourceError at the first one that is wrong. FromJson makes a reader for a single pass: Read
 * takes the name and length first, because later messages and the event range check depend on
 * them, then walks the tracks and events. Each helper hands back a checked value or leaves through
 * Fail, so a caller gets a whole clip or none.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/resources/JsonValue.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// Slack in seconds for an event placed at the clip's very end: with a length of 0.5, an event at
// 0.500005 still passes.
constexpr float TIME_TOLERANCE = 1e-5f;

// Keeps references to the caller's JSON and source name, so it must not outlive either; FromJson
// uses it as a temporary within one expression.
class ClipReader {
public:
    ClipReader(const nlohmann::json& data, const std::string& source)
        : _data(data), _source(source) {}

    AnimationClip Read() {
        if (!_data.is_object()) Fail("expected an animation clip object");
        AnimationClip clip;
        const auto* name = Member(_data, "name");
        if (!name || !name->is_string() || name->get<std::string>().empty())
            Fail("an animation clip needs a non-empty \"name\"");
        clip.name = name->get<std::string>();
        // Set only once the name is known to be good: failures before this carry no clip name, all
        // later ones do.
        _where = "clip \"" + clip.name + "\": ";
        clip.length = Number(Member(_data, "length"), "\"length\"");
        if (clip.length < 0) Fail("\"length\" must not be negative");
        if (const auto* loop = Member(_data, "loop")) {
            if (!loop->is_boolean()) Fail("\"loop\" must be true or false");
            clip.loop = loop->get<bool>();
        }
        // Animator::Update takes the length off the time once per pass; with a length of 0 the
        // time would never shrink and that loop would not end.
        if (clip.loop && clip.length <= 0) Fail("a looping clip needs a length above 0");
        if (const auto* tracks = List("tracks"))
            for (const auto& track : *tracks) clip.tracks.push_back(ReadTrack(track, clip));
        if (const auto* events = List("events"))
            for (const auto& event : *events) clip.events.push_back(ReadEvent(event, clip));
        // The animator walks the events with an index that only moves forward within a pass, so
        // they must be in time order. The sort is stable: events at the same time fire in the
        // order the file lists them.
        std::stable_sort(
            clip.events.begin(), clip.events.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        return clip;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw ResourceError(_source, _where + what);
    }

    static const nlohmann::json* Member(const nlohmann::json& object, const char* key) {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    // A null pointer stands for a missing member, so a missing and a malformed number end in the
    // same message.
    float Number(const nlohmann::json* value, const std::string& what) const {
        float number = 0;
        if (!value || !JsonValue::Read(*value, number)) Fail(what + " must be a number in range");
        return number;
    }

    // Null means the list is absent, which is allowed; a member that is present but no array is an
    // error.
    const nlohmann::json* List(const char* key) const {
        const auto* list = Member(_data, key);
        if (list && !list->is_array()) Fail(std::string("\"") + key + "\" must be an array");
        return list;
    }

    // The clip is passed in half built: the track is not in it yet, so the current size of its
    // list is this track's index in messages, counted from 0.
    AnimationTrack ReadTrack(const nlohmann::json& data, const AnimationClip& clip) const {
        const std::string at = "track " + std::to_string(clip.tracks.size()) + ": ";
        if (!data.is_object()) Fail(at + "expected an object");
        AnimationTrack track;
        if (const auto* path = Member(data, "path")) {
            if (!path->is_string()) Fail(at + "\"path\" must be a text");
            track.path = path->get<std::string>();
        }
        const auto* property = Member(data, "property");
        if (!property || !property->is_string()) Fail(at + "\"property\" must be a text");
        const auto parsed = AnimatedPropertyFromName(property->get<std::string>());
        if (!parsed) Fail(at + "unknown property \"" + property->get<std::string>() + "\"");
        track.property = *parsed;
        const auto* keys = Member(data, "keys");
        if (!keys || !keys->is_array() || keys->empty())
            Fail(at + "\"keys\" needs at least one key");
        for (const auto& key : *keys) {
            const std::string k = at + "key " + std::to_string(track.keys.size()) + ": ";
            if (!key.is_array() || key.size() < 2 || key.size() > 3)
                Fail(k + "expected [time, value] or [time, value, \"step\"]");
            Keyframe frame;
            frame.time = Number(&key[0], k + "time");
            frame.value = Number(&key[1], k + "value");
            if (key.size() == 3) {
                const std::string mode = key[2].is_string() ? key[2].get<std::string>() : "";
                if (mode != "step" && mode != "linear")
                    Fail(k + "the third entry must be \"step\" or \"linear\"");
                frame.step = mode == "step";
            }
            // Equal times are allowed and make a jump: with keys at 0, 0.5 and 0.5, sampling at
            // 0.5 gives the last one's value. Sample searches the keys by time and relies on this
            // order.
            if (!track.keys.empty() && frame.time < track.keys.back().time)
                Fail(k + "keys must be in time order");
            track.keys.push_back(frame);
        }
        return track;
    }

    AnimationEvent ReadEvent(const nlohmann::json& data, const AnimationClip& clip) const {
        const std::string at = "event " + std::to_string(clip.events.size()) + ": ";
        if (!data.is_object()) Fail(at + "expected an object");
        AnimationEvent event;
        event.time = Number(Member(data, "time"), at + "\"time\"");
        // Needs the clip's length already read, which is why Read takes it before the lists.
        if (event.time < 0 || event.time > clip.length + TIME_TOLERANCE)
            Fail(at + "time " + std::to_string(event.time) + " lies outside the clip");
        const auto* function = Member(data, "function");
        if (!function || !function->is_string() || function->get<std::string>().empty())
            Fail(at + "\"function\" must name an operation");
        event.function = function->get<std::string>();
        return event;
    }

    const nlohmann::json& _data;
    const std::string& _source;
    std::string _where;
};

}  // namespace

AnimationClip AnimationClip::FromJson(const nlohmann::json& data, const std::string& source) {
    return ClipReader(data, source).Read();
}

}  // namespace engine
