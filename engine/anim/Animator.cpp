/*
 * Plays clips on a node and the nodes below it: Play picks a state, binds its tracks to nodes and
 * sets the first pose, then Update moves the time on, poses the nodes and fires the events passed.
 * Poses and events can run outside code that calls Play again, so each Play raises a serial
 * number; whoever was in the middle of a step compares it and stops, leaving the new state's time
 * and event index alone. Once a clip has ended, updates are paused until the next Play.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/resources/FieldSet.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/Resources.h"

namespace engine {

void Animator::DescribeFields(FieldSet& fields) {
    fields.Field("clips", _clipPaths);
    fields.Field("defaultState", _defaultState);
    fields.Field("speed", _speed);
    // Runs after the fields are filled, so a speed from data goes through the same setter as one
    // set by code.
    SetSpeed(_speed);
}

void Animator::Awake() {
    for (const auto& path : _clipPaths) {
        // Caught per path, so one broken clip file is reported and the remaining ones still load.
        try {
            const JsonAsset& asset = GetApp().GetResources().LoadJsonAsset(path);
            LoadClips(asset.value, asset.file);
        } catch (const ResourceError& e) {
            Report(e.what());
            GetApp().ReportResourceFailure(e);
        }
    }
}

// Every enabling starts the default state again from time 0.
void Animator::OnEnable() {
    if (!_defaultState.empty()) Play(_defaultState);
}

void Animator::Report(const std::string& message) {
    _loadErrors.push_back(message);
    GetApp().Extension<engine::Log>().Printf("Animator on %s: %s\n", GetNode()->Path().c_str(),
                                             message.c_str());
}

void Animator::ReportUnbound() {
    // Once per name: a looping state would repeat it every pass.
    if (std::find(_unbound.begin(), _unbound.end(), _eventName) != _unbound.end()) return;
    _unbound.push_back(_eventName);
    GetApp().Extension<engine::Log>().Printf(
        "Animator on %s: state \"%s\" calls \"%s\", which nothing binds\n",
        GetNode()->Path().c_str(), _state.c_str(), _eventName.c_str());
}

// A clip with a known name replaces the old one in its slot, so the index in _current keeps
// pointing at the same state.
void Animator::AddClip(AnimationClip clip) {
    for (std::size_t i = 0; i < _clips.size(); ++i) {
        if (_clips[i].name != clip.name) continue;
        _clips[i] = std::move(clip);
        if (static_cast<int>(i) == _current) {
            // The playing state changed under it: keep the time, redo the rest.
            const AnimationClip& c = _clips[i];
            _time = std::min(_time, static_cast<double>(c.length));
            // The new clip may have other events, so the index is counted again: events before the
            // current time are taken as done, one right at it is still to fire.
            _nextEvent = 0;
            while (_nextEvent < c.events.size() &&
                   c.events[_nextEvent].time < _time - TIME_TOLERANCE)
                ++_nextEvent;
            ResolveTracks();
        }
        return;
    }
    _clips.push_back(std::move(clip));
}

void Animator::LoadClips(const nlohmann::json& data, const std::string& source) {
    std::vector<AnimationClip> loaded;
    if (data.is_array()) {
        for (const auto& item : data) loaded.push_back(AnimationClip::FromJson(item, source));
    } else if (data.is_object()) {
        loaded.push_back(AnimationClip::FromJson(data, source));
    } else {
        throw ResourceError(source, "expected an animation clip or an array of clips");
    }
    // Reached only when every clip has parsed; an error in one of them throws before any is added.
    for (auto& clip : loaded) AddClip(std::move(clip));
}

bool Animator::HasState(std::string_view state) const {
    return std::any_of(_clips.begin(), _clips.end(),
                       [&](const AnimationClip& c) { return c.name == state; });
}

bool Animator::Play(std::string_view state) {
    return Play(state, 0);
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    auto it = std::find_if(_clips.begin(), _clips.end(),
                           [&](const AnimationClip& c) { return c.name == state; });
    if (it == _clips.end()) {
        GetApp().Extension<engine::Log>().Printf("Animator on %s: no state \"%.*s\"\n",
                                                 GetNode()->Path().c_str(),
                                                 static_cast<int>(state.size()), state.data());
        return false;
    }
    _current = static_cast<int>(it - _clips.begin());
    const AnimationClip& clip = *it;
    _state = clip.name;
    // A looping clip wraps, so 1.25 starts at 0.25 and -0.25 at 0.75; other clips clamp, so 1.25
    // starts at the end.
    const double start = clip.loop ? normalizedTime - std::floor(normalizedTime)
                                   : std::clamp(normalizedTime, 0.0f, 1.0f);
    _time = start * clip.length;
    _loopsDone = 0;
    _nextEvent = 0;
    // Events before the start point are skipped, not fired late.
    while (_nextEvent < clip.events.size() && clip.events[_nextEvent].time < _time - TIME_TOLERANCE)
        ++_nextEvent;
    _playing = true;
    ResumeUpdates();
    GetApp().RequestFrame();  // played from a callback, after this frame's Update
    // Tells an ApplyPose, FireEventsUpTo or Update still running further up the call stack that
    // its state has been replaced.
    ++_playSerial;
    // Update does not advance the clip while this frame lasts, so the starting pose is not skipped
    // over.
    _playFrame = GetApp().GetClock().FrameCount();
    ResolveTracks();
    ApplyPose();
    return true;
}

float Animator::NormalizedTime() const {
    const AnimationClip* clip = Clip();
    if (!clip) return 0;
    if (clip->length <= 0) return 1;
    // Whole passes count too: two loops done and 0.25 of a 0.5 second clip give 2.5.
    return static_cast<float>(_loopsDone + _time / clip->length);
}

void Animator::ResolveTracks() {
    const AnimationClip* clip = Clip();
    _bindings.clear();
    if (!clip) return;
    for (const auto& track : clip->tracks) {
        Node* node = track.path.empty() ? GetNode() : GetNode()->Find(track.path);
        // A track whose node is not found still gets an entry, because ApplyPose pairs bindings
        // and tracks by index. The weak token shows later whether the node has been destroyed.
        _bindings.push_back({node, node ? node->LifeToken() : std::weak_ptr<void>{}});
    }
}

// Returns false when another state was played on the way; the caller must then stop at once.
bool Animator::ApplyPose() {
    const std::uint32_t serial = _playSerial;
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        const Binding& b = _bindings[i];
        if (!b.node || b.life.expired()) continue;
        const AnimationTrack& track = Clip()->tracks[i];
        track.Apply(*b.node, static_cast<float>(_time));
        // Switching a node on runs its behaviours, which may play another state.
        if (track.property == AnimatedProperty::Active && serial != _playSerial) return false;
    }
    return true;
}

bool Animator::FireEventsUpTo(double time) {
    const std::uint32_t serial = _playSerial;
    while (Clip() && _nextEvent < Clip()->events.size() &&
           Clip()->events[_nextEvent].time <= time + TIME_TOLERANCE) {
        // The name is copied and the index moved on before the call, since the operation may play
        // another state and set the index itself.
        _eventName = Clip()->events[_nextEvent].function;
        ++_nextEvent;
        if (!GetNode()->CallOperation(_eventName)) ReportUnbound();
        if (serial != _playSerial) return false;
    }
    return true;
}

void Animator::Update(float deltaTime) {
    if (!_playing || !Clip()) {
        // Idle until the next Play: a board of settled cells is not visited.
        PauseUpdates();
        return;
    }
    if (GetApp().GetClock().FrameCount() <= _playFrame) return;
    const std::uint32_t serial = _playSerial;
    const double length = Clip()->length;
    double time = _time + static_cast<double>(deltaTime) * _speed;
    if (Clip()->loop) {
        // A long frame may cross the end several times. With length 0.5, time 0.4 and a step of
        // 0.3, the sum is 0.7: the end is posed, the remaining events fire, and the next pass goes
        // on at 0.2.
        while (time >= length - TIME_TOLERANCE) {
            _time = length;
            if (!ApplyPose() || !FireEventsUpTo(length)) return;
            // Within the tolerance the time can be just short of the length, so the rest is kept
            // from going below 0.
            time = std::max(0.0, time - length);
            ++_loopsDone;
            _nextEvent = 0;
        }
        _time = time;
        if (ApplyPose()) FireEventsUpTo(time);
        return;
    }
    const bool ended = time >= length - TIME_TOLERANCE;
    _time = ended ? length : time;
    if (!ApplyPose() || !FireEventsUpTo(_time)) return;
    // The last pose stays on the nodes; the next Update finds nothing playing and pauses.
    if (ended && serial == _playSerial) _playing = false;
}

}  // namespace engine
