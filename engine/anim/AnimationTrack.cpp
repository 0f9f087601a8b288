/*
 * Works out what an animated field is worth at a given time and writes it to a node. Apply samples
 * the keys and stores the result in the one field the track's property selects, while
 * AnimatedPropertyFromName maps the text used in clip data to that property. Nothing is remembered
 * between calls, so times may be sampled in any order.
 */
#include "engine/anim/AnimationTrack.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/Node.h"

namespace engine {

namespace {

// The spellings clip data may use. A new property needs a row here and a case in Apply.
constexpr std::array<std::pair<std::string_view, AnimatedProperty>, 12> NAMES{{
    {"position.x", AnimatedProperty::PositionX},
    {"position.y", AnimatedProperty::PositionY},
    {"position.z", AnimatedProperty::PositionZ},
    {"rotation.x", AnimatedProperty::RotationX},
    {"rotation.y", AnimatedProperty::RotationY},
    {"rotation.z", AnimatedProperty::RotationZ},
    {"scale.x", AnimatedProperty::ScaleX},
    {"scale.y", AnimatedProperty::ScaleY},
    {"scale.z", AnimatedProperty::ScaleZ},
    {"scale", AnimatedProperty::Scale},
    {"alpha", AnimatedProperty::Alpha},
    {"active", AnimatedProperty::Active},
}};

}  // namespace

// The match is exact, case included; the clip reader turns an empty result into an error.
std::optional<AnimatedProperty> AnimatedPropertyFromName(std::string_view name) {
    for (const auto& [text, property] : NAMES)
        if (text == name) return property;
    return std::nullopt;
}

float AnimationTrack::Sample(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two returns above leave a time strictly between the first and last key, so the search
    // finds neither the first key nor the end, and both neighbours exist.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    // An on/off switch has no in-between: it flips at its keys.
    if (a.step || property == AnimatedProperty::Active || b.time <= a.time) return a.value;
    // With keys [0, -360] and [0.5, 0], time 0.25 gives t = 0.5 and the value -180.
    const float t = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * t;
}

void AnimationTrack::Apply(Node& node, float time) const {
    const float v = Sample(time);
    switch (property) {
        case AnimatedProperty::PositionX:
            node.localPosition.x = v;
            break;
        case AnimatedProperty::PositionY:
            node.localPosition.y = v;
            break;
        case AnimatedProperty::PositionZ:
            node.localPosition.z = v;
            break;
        case AnimatedProperty::RotationX:
            node.localEulerAngles.x = v;
            break;
        case AnimatedProperty::RotationY:
            node.localEulerAngles.y = v;
            break;
        case AnimatedProperty::RotationZ:
            node.localEulerAngles.z = v;
            break;
        case AnimatedProperty::ScaleX:
            node.localScale.x = v;
            break;
        case AnimatedProperty::ScaleY:
            node.localScale.y = v;
            break;
        case AnimatedProperty::ScaleZ:
            node.localScale.z = v;
            break;
        case AnimatedProperty::Scale:
            node.localScale = {v, v, v};
            break;
        case AnimatedProperty::Alpha:
            node.alpha = v;
            break;
        case AnimatedProperty::Active:
            // Apply runs on every pose, so the node is switched only when its state really
            // changes. Switching can run behaviours that play another state, which
            // Animator::ApplyPose watches for.
            if (node.ActiveSelf() != (v >= 0.5f)) node.SetActive(v >= 0.5f);
            break;
    }
}

}  // namespace engine
