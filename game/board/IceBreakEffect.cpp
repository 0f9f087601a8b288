/*
 * Plays a burst in which the child nodes fly outward, spin, fall and fade. Awake records each
 * child's rest pose, OnEnable rewinds the clock, and Update advances it until the node switches
 * itself off, so activating the node again replays the burst. Each pose is worked out afresh from
 * the rest pose and the time, so errors do not build up between frames.
 */
#include "game/board/IceBreakEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Node.h"

namespace Tessaroo {

namespace {

float OutCubic(float u) {
    const float v = 1.0f - u;
    return 1.0f - v * v * v;
}

}  // namespace

void IceBreakEffect::Awake() {
    // The prefab's layout is the start of every burst.
    engine::Node* node = GetNode();
    _pieces.clear();
    _pieces.reserve(node->ChildCount());
    for (std::size_t i = 0; i < node->ChildCount(); ++i) {
        engine::Node* child = node->Child(i);
        // Scale is read from x alone, and Pose writes it to all three axes.
        _pieces.push_back(
            {child, child->localPosition, child->localEulerAngles.z, child->localScale.x});
    }
}

void IceBreakEffect::OnEnable() {
    _time = 0.0f;
    GetApp().RequestFrame();
    const int shown = ShownPieces();
    for (int i = 0; i < static_cast<int>(_pieces.size()); ++i) {
        _pieces[static_cast<std::size_t>(i)].node->SetActive(i < shown);
    }
    Pose();
}

int IceBreakEffect::ShownPieces() const {
    const int all = static_cast<int>(_pieces.size());
    // A negative count shows every piece; one above the number of children is capped.
    return _pieceCount < 0 ? all : std::min(_pieceCount, all);
}

bool IceBreakEffect::IsPlaying() const {
    return GetNode()->ActiveInHierarchy() && _time < _motion.duration;
}

void IceBreakEffect::Update(float deltaTime) {
    _time = std::min(_time + deltaTime, _motion.duration);
    Pose();
    if (_time >= _motion.duration) GetNode()->SetActive(false);
}

void IceBreakEffect::Pose() {
    // A duration of 0 would divide by zero, so it counts as finished.
    const float u = _motion.duration > 0.0f ? std::clamp(_time / _motion.duration, 0.0f, 1.0f) : 1;
    const float out = OutCubic(u);
    // With fadeFrom 0.5 and u 0.75 the fade is 0.5, and squaring gives alpha 0.25. A fadeFrom of 1
    // or more never fades, which also avoids a zero divisor.
    const float fade = u <= _motion.fadeFrom || _motion.fadeFrom >= 1.0f
                           ? 1.0f
                           : 1.0f - (u - _motion.fadeFrom) / (1.0f - _motion.fadeFrom);
    const float alpha = fade * fade;
    const float scale = _motion.startScale + (_motion.endScale - _motion.startScale) * out;
    const float drop = 0.5f * _motion.gravity * _time * _time;
    for (std::size_t i = 0; i < _pieces.size(); ++i) {
        const Piece& piece = _pieces[i];
        const float length = std::hypot(piece.rest.x, piece.rest.y);
        engine::Vec3 position = piece.rest;
        // A piece resting at the centre has no direction to fly in and only falls. For rest (3,
        // 4), distance 10 and out 0.5, reach is 1 and the piece moves 5 units out to (6, 8).
        if (length > 0.0f) {
            const float reach = _motion.distance * out / length;
            position.x += piece.rest.x * reach;
            position.y += piece.rest.y * reach;
        }
        position.y -= drop;
        piece.node->localPosition = position;
        const float turn = (i % 2 == 0 ? 1.0f : -1.0f) * _motion.spin * out;
        piece.node->localEulerAngles.z = piece.restAngle + turn;
        const float s = piece.restScale * scale;
        piece.node->localScale = {s, s, s};
        piece.node->alpha = alpha;
    }
}

}  // namespace Tessaroo
