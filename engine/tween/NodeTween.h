#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

// The node field a NodeTween drives; Alpha uses the x of its vectors.
enum class NodeProperty { Position, Rotation, Scale, Alpha };

// Animates a transform field (or alpha) of one node, on chosen axes only, so
// that a tween on x and another on y of the same node do not fight.
class NodeTween : public Tween {
public:
    static constexpr unsigned AXIS_X = 1, AXIS_Y = 2, AXIS_Z = 4, AXES_ALL = 7;

    NodeTween(TweenManager* manager, Node* node, NodeProperty property, unsigned axes, Vec3 to,
              float duration);

protected:
    double PassDuration() const override { return _duration; }
    void Capture() override;
    void Sweep(double from, double to, bool fire) override;
    void ApplyStart() override { Apply(0); }
    void Shift(int steps) override;
    bool TargetAlive() const override;
    bool Targets(const Node* node) const override;

private:
    void Apply(double position);
    Vec3 Read() const;
    void Write(Vec3 value);

    Node* _node;
    std::weak_ptr<void> _life;
    NodeProperty _property;
    unsigned _axes;
    Vec3 _to, _start, _end;
    double _duration;
};

}  // namespace engine
