#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationTrack.h"

namespace engine {

// Calls the named operation on the animator's node when the clip's time
// reaches `time`.
struct AnimationEvent {
    float time = 0;
    std::string function;
};

// An animation as data: property tracks and events over `length` seconds.
// JSON form:
//   {"name": "DoorOpen", "length": 0.5, "loop": false,
//    "tracks": [{"path": "Left", "property": "position.x",
//                "keys": [[0, -360], [0.5, 0]]}],
//    "events": [{"time": 0.3, "function": "PlayAudioDoor"}]}
// A key may carry a third entry "step" (hold until the next key) or
// "linear" (the default).
struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // in time order

    // Throws ResourceError naming `source` and what is wrong with the clip.
    static AnimationClip FromJson(const nlohmann::json& data, const std::string& source);
};

}  // namespace engine
