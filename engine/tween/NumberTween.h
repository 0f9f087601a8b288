#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// Tweens a plain number and hands every value to a setter: counters, custom
// angles, anything not a node field. Bind it to a node (SetTarget) when the
// setter reaches into that node's world.
class NumberTween : public Tween {
public:
    NumberTween(TweenManager* manager, float from, float to, float duration,
                std::function<void(float)> setter);

    float Value() const { return _value; }

protected:
    double PassDuration() const override { return _duration; }
    void Capture() override;
    void Sweep(double from, double to, bool fire) override;
    void ApplyStart() override { Apply(0); }
    void Shift(int steps) override;
    void ReleaseCallbacks() override;

private:
    void Apply(double position);

    float _from, _to, _start, _end;
    float _value;
    double _duration;
    std::function<void(float)> _setter;
};

}  // namespace engine
