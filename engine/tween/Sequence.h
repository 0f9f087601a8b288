#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

// Tweens and callbacks placed on one timeline. Build it before it first
// plays; once it has started, or once it sits inside another sequence, it
// refuses further additions (as it refuses a tween that already played or
// belongs elsewhere). Loops, delay and auto-kill apply to the whole timeline;
// its ease is ignored (ease the children instead).
//
// Callbacks run when the play head reaches their time, once per pass, in time
// order, on the frame the sequence time reaches them (within TIME_TOLERANCE).
// On a yoyo pass played backwards they run again as the head passes them on
// the way back, latest first; a callback sitting at a turning point (the
// start or the end) runs once per turn, not twice.
class Sequence : public Tween {
public:
    explicit Sequence(TweenManager* manager);

    // At the current end of the timeline.
    Sequence& Append(TweenPtr tween);
    // At the same time as the last thing appended or inserted.
    Sequence& Join(TweenPtr tween);
    Sequence& Insert(float time, TweenPtr tween);
    Sequence& AppendInterval(float seconds);
    // Shifts everything placed so far later.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> call);
    Sequence& InsertCallback(float time, std::function<void()> call);

protected:
    double PassDuration() const override { return _duration; }
    void Capture() override;
    void Sweep(double from, double to, bool fire) override;
    void ApplyStart() override;
    void BeginPass() override { ++_serial; }
    double QuietInPass() const override;
    void Shift(int steps) override;
    void JumpToPassEnd() override;
    bool Involves(const Node* node) const override;
    void KillTargeting(const Node* node, bool complete, int& count) override;
    void OnKilled(bool fire) override;
    void ReleaseCallbacks() override;

private:
    struct Entry {
        double start;
        TweenPtr tween;  // or a callback:
        std::function<void()> call;
        std::uint64_t firedSerial;  // the pass it last ran in
    };

    bool Accepts(const TweenPtr& tween) const;
    bool Locked() const { return !IsActive() || Started() || IsNested(); }
    void Place(double start, TweenPtr tween, std::function<void()> call);
    void SweepForward(double from, double to, bool fire);
    void SweepBackward(double from, double to, bool fire);

    std::vector<Entry> _entries;  // by start time, then by placement
    double _duration = 0;
    double _intervalEnd = 0;  // intervals stretch the timeline past its children
    double _lastStart = 0;
    std::uint64_t _serial = 1;  // one per pass, turn and rewind
    int _direction = 0;
};

}  // namespace engine
