/*
 * Plays tweens and callbacks from one list kept sorted by start time. The base class turns elapsed
 * time into passes and calls Sweep with a stretch of the timeline; Sweep works out the direction
 * and walks the entries, moving each child to its own local time and running the callbacks in
 * reach. _serial marks the current pass or turn, and an entry whose firedSerial equals it has
 * already run. Children and callbacks can kill or restart the sequence, so the walks stop as soon
 * as its generation changes.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

Sequence::Sequence(TweenManager* manager) : Tween(manager) {}

// A child must be fresh, since the sequence decides when it starts and captures its values, and a
// nested one already follows another timeline.
bool Sequence::Accepts(const TweenPtr& tween) const {
    if (Locked() || !tween || tween.get() == this) return false;
    return tween->IsActive() && !tween->_nested && !tween->_started && !tween->_complete;
}

Sequence& Sequence::Append(TweenPtr tween) {
    if (Accepts(tween)) Place(_duration, std::move(tween), nullptr);
    return *this;
}

Sequence& Sequence::Join(TweenPtr tween) {
    if (Accepts(tween)) Place(_lastStart, std::move(tween), nullptr);
    return *this;
}

Sequence& Sequence::Insert(float time, TweenPtr tween) {
    if (Accepts(tween)) Place(std::max(0.0f, time), std::move(tween), nullptr);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Locked()) return *this;
    // A Join after an interval therefore starts where the interval begins, not where it ends.
    _lastStart = _duration;
    _duration += std::max(0.0f, seconds);
    // Kept separately because Capture rebuilds the duration from the children and would otherwise
    // lose a trailing interval.
    _intervalEnd = _duration;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (Locked()) return *this;
    const double shift = std::max(0.0f, seconds);
    for (auto& e : _entries) e.start += shift;
    _duration += shift;
    _intervalEnd += shift;
    _lastStart += shift;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> call) {
    if (!Locked()) Place(_duration, nullptr, std::move(call));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> call) {
    if (!Locked()) Place(std::max(0.0f, time), nullptr, std::move(call));
    return *this;
}

// Appending a 2 s tween and then a 1 s one places them at 0 and 2 and makes the duration 3; a Join
// then also starts at 2. Marking the child nested stops it from advancing by itself.
void Sequence::Place(double start, TweenPtr tween, std::function<void()> call) {
    if (tween) tween->_nested = true;
    const double end = start + (tween ? tween->Span() : 0);
    // upper_bound puts a new entry after those with the same start, so equal times play in the
    // order they were placed.
    auto at = std::upper_bound(_entries.begin(), _entries.end(), start,
                               [](double s, const Entry& e) { return s < e.start; });
    _entries.insert(at, Entry{start, std::move(tween), std::move(call), 0});
    _duration = std::max(_duration, end);
    _lastStart = start;
}

void Sequence::Capture() {
    // Children may have been given delays or loops after they were placed.
    _duration = _intervalEnd;
    for (const auto& e : _entries)
        _duration = std::max(_duration, e.start + (e.tween ? e.tween->Span() : 0));
}

void Sequence::Sweep(double from, double to, bool fire) {
    // A sweep that goes nowhere keeps the last direction, so it does not count as a turn.
    const int direction = to > from ? 1 : to < from ? -1 : (_direction != 0 ? _direction : 1);
    // In a 2 s yoyo, a callback at 2 runs as the first pass ends. The way back has a new _serial,
    // so without this marking the callback would run again at once.
    if (_direction != 0 && direction != _direction) {
        // Turning round: what sits at the turning point has had its turn.
        ++_serial;
        for (auto& e : _entries)
            if (!e.tween && std::abs(e.start - from) <= TIME_TOLERANCE) e.firedSerial = _serial;
    }
    _direction = direction;
    if (direction > 0) {
        SweepForward(from, to, fire);
    } else {
        SweepBackward(from, to, fire);
    }
}

void Sequence::SweepForward(double from, double to, bool fire) {
    const std::uint32_t generation = Generation();
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        // Entries are sorted by start, so the ones that follow lie beyond the head too.
        if (e.start > to + TIME_TOLERANCE) break;
        if (e.tween) {
            Tween& child = *e.tween;
            if (child._killed) continue;
            // A child at 2 with a span of 3 gets local time 2 when the head is at 4, and 3 once
            // the head is past 5.
            const double local = std::clamp(to - e.start, 0.0, child.Span());
            // A child already in place is left alone, so a finished one is not updated again. An
            // unstarted child still goes through, even at local time 0, so that it captures its
            // values.
            if (child._started && child._elapsed == local) continue;
            child.Goto(local, fire);
        } else if (fire && e.firedSerial != _serial && e.start >= from - TIME_TOLERANCE) {
            // Marked before the call, so a callback that moves the sequence again within this pass
            // does not run itself twice.
            e.firedSerial = _serial;
            if (e.call) e.call();
        } else {
            continue;
        }
        // The child or callback killed or restarted this sequence, so the rest of this sweep
        // belongs to a run that is over.
        if (generation != Generation()) return;
    }
}

void Sequence::SweepBackward(double from, double to, bool fire) {
    const std::uint32_t generation = Generation();
    for (std::size_t i = _entries.size(); i-- > 0;) {
        Entry& e = _entries[i];
        // Walking from the latest entry down, those beyond the head come first, so they are
        // skipped rather than ending the loop.
        if (e.start > from + TIME_TOLERANCE) continue;
        if (e.tween) {
            Tween& child = *e.tween;
            // A child that never started has changed nothing, so there is nothing to wind back.
            if (child._killed || !child._started) continue;
            const double local = std::clamp(to - e.start, 0.0, child.Span());
            if (child._elapsed == local) continue;
            child.Goto(local, fire);
        } else if (fire && e.firedSerial != _serial && e.start >= to - TIME_TOLERANCE) {
            e.firedSerial = _serial;
            if (e.call) e.call();
        } else {
            continue;
        }
        if (generation != Generation()) return;
    }
}

// Gives the time until something next happens in this pass. With the head at 2, a callback at 5
// and the end at 9 it returns 3; a child under way makes it 0.
double Sequence::QuietInPass() const {
    // Backwards passes are rare and short: they count as animating.
    if (Mirrored() || _direction < 0) return 0;
    const double head = PassTime();
    double quiet = _duration - head;  // the pass ends: a loop, OnComplete
    for (const Entry& e : _entries) {
        if (e.tween) {
            if (e.tween->_killed) continue;
            if (e.start <= head + TIME_TOLERANCE) {
                // Under way (its own delay included) unless it has played out.
                if (head < e.start + e.tween->Span() - TIME_TOLERANCE) return 0;
                continue;
            }
        } else if (e.start <= head + TIME_TOLERANCE &&
                   (e.firedSerial == _serial || e.start < head - TIME_TOLERANCE)) {
            continue;  // already run this pass
        }
        quiet = std::min(quiet, std::max(0.0, e.start - head));
    }
    return std::max(0.0, quiet);
}

void Sequence::ApplyStart() {
    // Latest first, so where children share a field the earliest start wins.
    for (std::size_t i = _entries.size(); i-- > 0;) {
        const TweenPtr& child = _entries[i].tween;
        if (child && !child->_killed && child->_started) child->ResetToStart();
    }
    // With no direction set, the sweep after a rewind is not taken for a turn.
    _direction = 0;
}

// An incremental loop of the whole sequence moves the ends of its children, so each pass builds on
// the one before.
void Sequence::Shift(int steps) {
    for (auto& e : _entries)
        if (e.tween && !e.tween->_killed) e.tween->Shift(steps);
}

// Used when a loop steps back into the previous pass: children are rewound and then swept to the
// end without callbacks, ready to play backwards from there.
void Sequence::JumpToPassEnd() {
    ApplyStart();
    Sweep(0, _duration, false);
}

bool Sequence::Involves(const Node* node) const {
    if (Targets(node)) return true;
    for (const auto& e : _entries)
        if (e.tween && !e.tween->_killed && e.tween->Involves(node)) return true;
    return false;
}

void Sequence::KillTargeting(const Node* node, bool complete, int& count) {
    if (_killed) return;
    if (Targets(node)) {
        Kill(complete);
        ++count;
        return;
    }
    // Killing a child can run callbacks that kill this sequence; Busy delays the release of
    // _entries until the loop is done with them.
    Busy busy(*this);
    for (std::size_t i = 0; i < _entries.size() && !_killed; ++i) {
        TweenPtr child = _entries[i].tween;
        if (child) child->KillTargeting(node, complete, count);
    }
}

void Sequence::OnKilled(bool fire) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        TweenPtr child = _entries[i].tween;
        if (child) child->KillInternal(fire);
    }
}

void Sequence::ReleaseCallbacks() {
    // Locals are destroyed in reverse order, so the entries go first and the sequence itself
    // outlives the destructors they run.
    auto keep = weak_from_this().lock();
    auto entries = std::move(_entries);
    _entries.clear();
    Tween::ReleaseCallbacks();
}

}  // namespace engine
