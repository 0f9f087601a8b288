/*
 * Holds the timing shared by the tween kinds. Advance adds frame time to _elapsed and calls Goto,
 * which starts the tween on first use and turns the time into a pass and a position; MoveHead
 * steps through the passes, SweepPass moves within one, and Finish ends the run. User callbacks
 * may kill or restart the tween midway, so _generation is raised by both and compared after calls
 * out. Busy puts off releasing the callbacks until the outermost step has returned.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// The last Busy to leave frees a killed tween's callbacks, so a callback that kills its own tween
// is not destroyed while it runs.
Tween::Busy::~Busy() {
    if (--_tween._busy == 0 && _tween._killed && !_tween._released) _tween.ReleaseCallbacks();
}

Tween::Tween(TweenManager* manager) : _manager(manager) {
    if (manager) {
        _managerLife = manager->_life;
        _startFrame = manager->CurrentFrame();
    }
}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    // Any negative count means endless, and 0 is raised to 1.
    _loops = count < 0 ? -1 : std::max(1, count);
    _loopType = type;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    _delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    _relative = relative;
    return *this;
}

Tween& Tween::SetTarget(Node* node) {
    _target = node;
    _targetLife = node ? node->LifeToken() : std::weak_ptr<void>{};
    // Remembers that a target was set, so TargetAlive can tell a tween without one, which may go
    // on, from one whose node has died.
    _bound = node != nullptr;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> call) {
    if (!_killed) _onUpdate = std::move(call);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
    if (!_killed) _onComplete = std::move(call);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> call) {
    if (!_killed) _onKill = std::move(call);
    return *this;
}

void Tween::Kill(bool complete) {
    if (_killed) return;
    auto keep = weak_from_this().lock();  // a callback may drop the caller's last reference
    Busy busy(*this);
    if (complete) {
        CompleteInternal();
        // Completing may already have killed the tween through auto-kill, or through its own
        // callback.
        if (_killed) return;
    }
    KillInternal(true);
}

void Tween::Complete() {
    if (_killed || _nested || _complete) return;
    auto keep = weak_from_this().lock();
    CompleteInternal();
}

void Tween::Pause() {
    if (!_nested) _playing = false;
}

void Tween::Play() {
    if (!_killed && !_nested) _playing = true;
}

void Tween::Restart() {
    if (_killed || _nested) return;
    auto keep = weak_from_this().lock();
    ResetToStart();
    _playing = true;
    if (_managerLife.expired()) return;
    // Advance skips frames up to this one, so a restarted tween shows its start values for the
    // rest of the frame and moves from the next.
    _startFrame = _manager->CurrentFrame();
    // A tween that has left the manager's list is put back, or nothing would advance it.
    if (!_listed && keep) _manager->Enlist(std::move(keep));
}

float Tween::Elapsed() const {
    return static_cast<float>(std::max(0.0, _elapsed - _delay));
}

int Tween::CompletedLoops() const {
    // _pass counts from 0 and stays on the last pass at the end, so three finished loops leave it
    // at 2 and need the extra 1.
    return static_cast<int>(_complete ? _pass + 1 : _pass);
}

bool Tween::TargetAlive() const {
    return !_bound || !_targetLife.expired();
}

bool Tween::Targets(const Node* node) const {
    return _bound && node && _target == node && !_targetLife.expired();
}

void Tween::KillTargeting(const Node* node, bool complete, int& count) {
    if (_killed || !Targets(node)) return;
    Kill(complete);
    ++count;
}

void Tween::ReleaseCallbacks() {
    auto keep = weak_from_this().lock();
    _released = true;
    // Moved out first: destroying a callback may run arbitrary destructors.
    auto onUpdate = std::move(_onUpdate);
    auto onComplete = std::move(_onComplete);
    auto onKill = std::move(_onKill);
    _onUpdate = _onComplete = _onKill = nullptr;
}

// Says how long the tween can be left alone. Infinity means time alone will change nothing, as
// when it is paused, complete or driven by a sequence; an update callback needs each frame, so it
// gives 0.
double Tween::QuietFor() const {
    if (_killed || _nested || _complete || !_playing)
        return std::numeric_limits<double>::infinity();
    if (_onUpdate) return 0;
    // Waiting out its delay shows nothing: the start values are read at its end.
    if (!_started) return std::max(0.0, _delay - _elapsed);
    return QuietInPass();
}

bool Tween::Mirrored() const {
    return _loopType == LoopType::Yoyo && _pass % 2 != 0;
}

// A pass too short to measure plays once, as repeating it would never use up time. An endless
// tween inside a sequence also plays once, since its parent needs a finite span.
std::int64_t Tween::EffectiveLoops() const {
    if (PassDuration() <= TIME_TOLERANCE) return 1;
    if (_loops < 0) return _nested ? 1 : -1;
    return std::max(1, _loops);
}

// A delay of 1 s and three loops of 2 s give 7 s; an endless tween counts one pass.
double Tween::Span() const {
    const std::int64_t loops = EffectiveLoops();
    return _delay + PassDuration() * static_cast<double>(loops < 0 ? 1 : loops);
}

void Tween::Advance(double deltaTime, std::uint64_t frame) {
    if (_killed || _nested || _complete || !_playing || frame <= _startFrame) return;
    Goto(_elapsed + deltaTime, true);
}

// Returns false when the tween was killed or restarted on the way, and the caller must then leave
// its state alone. Elapsed time includes the delay and may lie before the current position.
bool Tween::Goto(double elapsed, bool fire) {
    if (_killed) return false;
    Busy busy(*this);
    const std::uint32_t generation = _generation;
    if (!TargetAlive()) {
        KillInternal(false);
        return false;
    }
    _elapsed = elapsed;
    const double local = elapsed - _delay;
    if (local < -TIME_TOLERANCE) {
        // Waiting out the delay, or wound back into it by a sequence playing backwards.
        if (_started && (_pass != 0 || _passTime > 0)) return MoveHead(0, 0, fire);
        return true;
    }
    // The values are captured when the delay ends, not at creation, so the tween starts from what
    // its target holds at that moment.
    if (!_started) {
        _started = true;
        Capture();
        BeginPass();
    }
    const double d = PassDuration();
    const std::int64_t loops = EffectiveLoops();
    std::int64_t pass = 0;
    double time = d;
    bool finished = false;
    if (d <= TIME_TOLERANCE) {
        // Pass 0 with time d goes straight to the end values.
        finished = true;
    } else if (loops > 0 && local >= static_cast<double>(loops) * d - TIME_TOLERANCE) {
        pass = loops - 1;
        finished = true;
    } else {
        const double clamped = std::max(0.0, local);
        // With passes of 2 s, a local time of 5 is pass 2 at 1 s.
        pass = static_cast<std::int64_t>(std::floor(clamped / d));
        time = clamped - static_cast<double>(pass) * d;
        // Rounding can leave the head a hair short of the end; it then counts as the start of the
        // next pass, so the loop does not slip by a frame.
        if (time >= d - TIME_TOLERANCE) {
            ++pass;
            time = 0;
        }
        time = std::max(0.0, time);
    }
    if (!MoveHead(pass, time, fire)) return false;
    if (fire && _onUpdate) {
        _onUpdate();
        if (generation != _generation) return false;
    }
    if (finished && !_complete) return Finish(fire);
    return true;
}

bool Tween::MoveHead(std::int64_t pass, double passTime, bool fire) {
    const std::uint32_t generation = _generation;
    if (pass > _pass || (pass == _pass && passTime >= _passTime)) {
        // Passes are played out one by one, even when a long frame spans several, so that the
        // callbacks inside them still run. From pass 0 to pass 2 this finishes passes 0 and 1,
        // then sweeps into 2.
        while (_pass < pass) {
            if (!SweepPass(PassDuration(), fire)) return false;
            NextPass(1);
            if (generation != _generation) return false;
        }
        return SweepPass(passTime, fire);
    }
    // Moving back reopens a finished tween, so reaching the end again completes it again.
    _complete = false;
    while (_pass > pass) {
        if (!SweepPass(0, fire)) return false;
        NextPass(-1);
        if (generation != _generation) return false;
    }
    return SweepPass(passTime, fire);
}

bool Tween::SweepPass(double to, bool fire) {
    const double d = PassDuration();
    const double from = _passTime;
    _passTime = to;
    const bool mirrored = Mirrored();
    const std::uint32_t generation = _generation;
    // Pass time always counts from the start of the pass. On a mirrored pass of 2 s, moving from
    // 0.5 to 1 sweeps the values from 1.5 to 1.
    Sweep(mirrored ? d - from : from, mirrored ? d - to : to, fire);
    return generation == _generation && !_killed;
}

void Tween::NextPass(int step) {
    if (step > 0) {
        ++_pass;
        _passTime = 0;
        if (_loopType == LoopType::Incremental) {
            // Shifted before ApplyStart, so the new pass opens on the moved start values.
            // _ownShifts records how many moves a restart has to undo.
            Shift(1);
            ++_ownShifts;
        }
        // A yoyo pass begins where the last one ended, so it has nothing to rewind.
        if (_loopType != LoopType::Yoyo) ApplyStart();
    } else {
        --_pass;
        _passTime = PassDuration();
        if (_loopType == LoopType::Incremental) {
            Shift(-1);
            --_ownShifts;
        }
        if (_loopType != LoopType::Yoyo) JumpToPassEnd();
    }
    BeginPass();
}

bool Tween::Finish(bool fire) {
    const std::uint32_t generation = _generation;
    // Set before the callback, so a Complete called from inside it returns at once.
    _complete = true;
    if (fire && _onComplete) {
        _onComplete();
        if (generation != _generation || _killed) return false;
    }
    // A nested tween stays alive after its end, since its sequence may still play it backwards or
    // loop over it.
    if (!_nested && _autoKill) {
        KillInternal(true);
        return false;
    }
    return true;
}

void Tween::CompleteInternal() {
    if (_killed || _complete) return;
    Busy busy(*this);
    if (EffectiveLoops() > 0) {
        Goto(Span(), true);
        return;
    }
    // Endless: the pass under way is the last one.
    if (!Goto(std::max(_elapsed, _delay), true)) return;
    if (!MoveHead(_pass, PassDuration(), true)) return;
    // Brings the elapsed time in line with the head: ending in pass 3 with passes of 2 s and no
    // delay gives 8.
    _elapsed = _delay + PassDuration() * static_cast<double>(_pass + 1);
    Finish(true);
}

void Tween::KillInternal(bool fire) {
    if (_killed) return;
    Busy busy(*this);
    // The flags change before the callbacks run, so a Kill from inside OnKill does nothing, and
    // the raised generation stops the steps still under way.
    _killed = true;
    _playing = false;
    ++_generation;
    OnKilled(fire);
    if (fire && _onKill) _onKill();
}

void Tween::ResetToStart() {
    Busy busy(*this);  // a setter showing the start values may kill the tween
    ++_generation;
    if (_ownShifts != 0) {
        // Undone before ApplyStart, or an incremental tween would restart from the values of a
        // later pass.
        Shift(-_ownShifts);
        _ownShifts = 0;
    }
    if (_started) ApplyStart();
    _elapsed = 0;
    _pass = 0;
    _passTime = 0;
    _complete = false;
    BeginPass();
}

}  // namespace engine
