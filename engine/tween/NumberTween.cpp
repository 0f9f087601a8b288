/*
 * Eases a plain number between two ends and passes each new value to a setter. The constructor's
 * values stay in _from and _to, while _start and _end are the working ends that Capture sets and
 * Shift moves for incremental loops.
 */
#include "engine/tween/NumberTween.h"

#include <algorithm>
#include <utility>

namespace engine {

NumberTween::NumberTween(TweenManager* manager, float from, float to, float duration,
                         std::function<void(float)> setter)
    : Tween(manager),
      _from(from),
      _to(to),
      _start(from),
      _end(to),
      _value(from),
      _duration(std::max(0.0f, duration)),
      _setter(std::move(setter)) {}

void NumberTween::Capture() {
    _start = _from;
    // When relative, _to is a distance: from 10 with 5 ends at 15.
    _end = Relative() ? _from + _to : _to;
}

void NumberTween::Sweep(double, double to, bool) {
    Apply(to);
}

void NumberTween::Shift(int steps) {
    const float change = (_end - _start) * static_cast<float>(steps);
    _start += change;
    _end += change;
}

void NumberTween::Apply(double position) {
    if (!TargetAlive()) return;
    const float t = _duration > 0 ? static_cast<float>(position / _duration) : 1.0f;
    const float eased = EvaluateEase(CurrentEase(), t);
    // Taking _end directly avoids rounding error in the final value.
    _value = eased == 1 ? _end : _start + (_end - _start) * eased;
    if (_setter) _setter(_value);
}

void NumberTween::ReleaseCallbacks() {
    // The setter is destroyed as this function returns, after the member is already empty, so a
    // destructor it triggers finds no half-destroyed setter here.
    auto setter = std::move(_setter);
    _setter = nullptr;
    Tween::ReleaseCallbacks();
}

}  // namespace engine
