/*
 * Drives one field of a node from the value it holds when the tween starts to a goal. Capture
 * reads the start and works out the end, then Sweep and ApplyStart go through Apply, which eases
 * the position and writes the field back. The raw node pointer is only usable while the life token
 * has not expired, so Apply checks that before it reads or writes.
 */
#include "engine/tween/NodeTween.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

namespace {

float Blend(float from, float to, float eased) {
    // Exact at both ends, so a finished tween leaves exactly its target value.
    return eased == 1 ? to : from + (to - from) * eased;
}

}  // namespace

// The life token is taken along with the pointer, and a null node gets an empty token that counts
// as expired. Alpha is forced onto the x axis whatever axes were asked for, and a negative
// duration becomes 0.
NodeTween::NodeTween(TweenManager* manager, Node* node, NodeProperty property, unsigned axes,
                     Vec3 to, float duration)
    : Tween(manager),
      _node(node),
      _life(node ? node->LifeToken() : std::weak_ptr<void>{}),
      _property(property),
      _axes(property == NodeProperty::Alpha ? AXIS_X : axes),
      _to(to),
      _duration(std::max(0.0f, duration)) {}

bool NodeTween::TargetAlive() const {
    return _node && !_life.expired() && Tween::TargetAlive();
}

// The life check keeps a new node that reuses a dead node's address from matching.
bool NodeTween::Targets(const Node* node) const {
    if (node && node == _node && !_life.expired()) return true;
    return Tween::Targets(node);
}

void NodeTween::Capture() {
    _start = Read();
    // Axes that were not chosen keep end equal to start, so Shift moves them by nothing. A
    // relative tween by 5 from x = 10 ends at 15.
    _end = _start;
    const Vec3 goal = Relative() ? _start + _to : _to;
    if (_axes & AXIS_X) _end.x = goal.x;
    if (_axes & AXIS_Y) _end.y = goal.y;
    if (_axes & AXIS_Z) _end.z = goal.z;
}

// The value depends only on where the head ends up, so the start of the step and the fire flag are
// not needed.
void NodeTween::Sweep(double, double to, bool) {
    Apply(to);
}

// Moves both ends by whole passes: 0 to 10 shifted by 1 becomes 10 to 20, and shifting by -1
// undoes it.
void NodeTween::Shift(int steps) {
    const Vec3 change = (_end - _start) * static_cast<float>(steps);
    _start = _start + change;
    _end = _end + change;
}

void NodeTween::Apply(double position) {
    if (!TargetAlive()) return;
    // A zero duration would divide by zero, so it counts as finished.
    const float t = _duration > 0 ? static_cast<float>(position / _duration) : 1.0f;
    const float eased = EvaluateEase(CurrentEase(), t);
    // Read afresh each time, so the other axes keep what another tween has just written to them.
    Vec3 value = Read();
    if (_axes & AXIS_X) value.x = Blend(_start.x, _end.x, eased);
    if (_axes & AXIS_Y) value.y = Blend(_start.y, _end.y, eased);
    if (_axes & AXIS_Z) value.z = Blend(_start.z, _end.z, eased);
    Write(value);
}

Vec3 NodeTween::Read() const {
    switch (_property) {
        case NodeProperty::Position:
            return _node->localPosition;
        case NodeProperty::Rotation:
            return _node->localEulerAngles;
        case NodeProperty::Scale:
            return _node->localScale;
        case NodeProperty::Alpha:
            return {_node->alpha, 0, 0};
    }
    return {};
}

void NodeTween::Write(Vec3 value) {
    switch (_property) {
        case NodeProperty::Position:
            _node->localPosition = value;
            break;
        case NodeProperty::Rotation:
            _node->localEulerAngles = value;
            break;
        case NodeProperty::Scale:
            _node->localScale = value;
            break;
        case NodeProperty::Alpha:
            _node->alpha = value.x;
            break;
    }
}

}  // namespace engine
