#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

// The node field a track animates. Scale sets all three axes; Active shows
// the node while the value is at least 0.5, and its keys always step.
enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Scale,
    Alpha,
    Active,
};

// "position.x", "rotation.z", "scale", "alpha", "active", ...
std::optional<AnimatedProperty> AnimatedPropertyFromName(std::string_view name);

struct Keyframe {
    float time = 0;
    float value = 0;
    bool step = false;  // holds its value until the next key instead of blending
};

// One field of one node over a clip's time. Keys are in time order; values
// blend linearly between keys (unless the earlier key steps) and hold
// before the first key and after the last.
struct AnimationTrack {
    std::string path;  // relative to the animator's node; "" is the node itself
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::vector<Keyframe> keys;

    float Sample(float time) const;
    void Apply(Node& node, float time) const;
};

}  // namespace engine
