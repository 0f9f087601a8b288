#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

// Plays named states, one clip per state, on the node it sits on and the
// nodes below it. Time advances in Update, so a disabled animator holds its
// pose. A state played during a frame starts counting on the next frame; its
// pose at the start time shows at once. Every event runs exactly once per
// pass when the state's time reaches it, including one at time 0 (on the
// first update) and one at the clip's end; an event that plays another state
// ends the old state's events for that frame.
//
// Prefab data: "clips" lists JSON resources (a clip or an array of clips)
// loaded on Awake, "defaultState" is played whenever the animator is enabled,
// "speed" scales time.
class Animator : public Behaviour {
public:
    static constexpr double TIME_TOLERANCE = 1e-5;

    // Replaces a clip of the same name.
    void AddClip(AnimationClip clip);
    // A clip object or an array of them; throws ResourceError naming `source`
    // and leaves the clips as they were.
    void LoadClips(const nlohmann::json& data, const std::string& source = "animation clips");
    bool HasState(std::string_view state) const;
    // The clip resources the prefab names, loaded on Awake.
    const std::vector<std::string>& ClipPaths() const { return _clipPaths; }

    // From the start; false (and nothing changes) for an unknown state.
    bool Play(std::string_view state);
    // From a fraction of the clip's length; events before it do not run.
    bool Play(std::string_view state, float normalizedTime);
    // Holds the current pose.
    void Stop() { _playing = false; }

    const std::string& CurrentState() const { return _state; }
    // A looping state plays until another replaces it; others end at their length.
    bool IsPlaying() const { return _playing; }
    bool IsPlaying(std::string_view state) const { return _playing && _state == state; }
    // Time over length; for a looping state the whole part counts finished loops.
    float NormalizedTime() const;
    float StateTime() const { return static_cast<float>(_time); }
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed < 0 ? 0 : speed; }

    // Clip files that could not be loaded on Awake, one message each.
    const std::vector<std::string>& LoadErrors() const { return _loadErrors; }

    void DescribeFields(FieldSet& fields) override;
    // A playing state, looping ones included, moves on every frame.
    bool NeedsFrames() const override { return _playing && Clip(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update(float deltaTime) override;

private:
    struct Binding {
        Node* node = nullptr;
        std::weak_ptr<void> life;
    };

    const AnimationClip* Clip() const { return _current < 0 ? nullptr : &_clips[_current]; }
    void ResolveTracks();
    bool ApplyPose();
    bool FireEventsUpTo(double time);
    void Report(const std::string& message);
    void ReportUnbound();

    std::vector<AnimationClip> _clips;
    int _current = -1;
    std::string _state;
    double _time = 0;  // summed in double: float steps would drift past the tolerance
    int _loopsDone = 0;
    std::size_t _nextEvent = 0;
    bool _playing = false;
    std::uint64_t _playFrame = 0;
    std::uint32_t _playSerial = 0;  // bumped by Play: an event may replace the state
    float _speed = 1;
    std::vector<Binding> _bindings;  // one per track of the current clip
    std::string _eventName;          // the clip may change while its event runs

    std::vector<std::string> _clipPaths;
    std::string _defaultState;
    std::vector<std::string> _loadErrors;
    std::vector<std::string> _unbound;  // event names already reported
};

}  // namespace engine
