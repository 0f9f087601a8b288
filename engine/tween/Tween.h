#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

class Node;
class Sequence;
class TweenManager;

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

// A value animated over game time, made by the TweenManager. A tween starts
// playing on the frame after the one it was made (or restarted) in, and reads
// its start value at that moment, after its delay, so tweens chained in a
// sequence pick up where the previous one left the node.
//
// Lifetime: the manager keeps a tween alive while it plays; once killed
// (explicitly, by auto-kill after completing, or because its target node was
// freed) it is inert and every method is a safe no-op. A tween whose target
// is freed stops without running any of its callbacks, since they would
// most likely reach the dead node's behaviours.
//
// A tween inside a sequence is driven only by that sequence: its own Play,
// Pause, Restart and Complete do nothing (Kill still works and makes the
// sequence skip it), and endless loops count as one pass there.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    // Frame steps are summed in floats; this absorbs their rounding, so a
    // step due at 1.2 s happens on the frame at 1.2 s and not one later.
    static constexpr double TIME_TOLERANCE = 1e-5;

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween();

    Tween& SetEase(Ease ease);
    // count < 0 loops forever; 0 and 1 both mean a single pass.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Off: a completed tween stays usable for Restart until killed.
    Tween& SetAutoKill(bool autoKill);
    Tween& SetDelay(float seconds);
    // The end value is an offset from the start value read at start.
    Tween& SetRelative(bool relative = true);
    // Binds the tween's life to a node and lets TweenManager::Kill(node) find it.
    Tween& SetTarget(Node* node);
    Tween& OnUpdate(std::function<void()> call);
    // Runs when the last pass ends (or Complete is called).
    Tween& OnComplete(std::function<void()> call);
    // Runs once when the tween dies: killed, or auto-killed after completing.
    Tween& OnKill(std::function<void()> call);

    // complete = true first jumps to the end as Complete does.
    void Kill(bool complete = false);
    // Jumps to the end, running the callbacks still ahead and OnComplete; an
    // endless tween ends its current pass.
    void Complete();
    void Pause();
    void Play();
    // Back to the captured start values (and before the delay), playing;
    // also after completion when auto-kill is off.
    void Restart();

    bool IsActive() const { return !_killed; }
    bool IsPlaying() const { return !_killed && _playing && !_complete; }
    bool IsComplete() const { return _complete; }
    bool IsNested() const { return _nested; }
    // Seconds played, not counting the delay; loops included.
    float Elapsed() const;
    // One pass, without delay or loops.
    float Duration() const { return static_cast<float>(PassDuration()); }
    int CompletedLoops() const;

protected:
    explicit Tween(TweenManager* manager);

    virtual double PassDuration() const = 0;
    // The first time the tween plays: read start values.
    virtual void Capture() {}
    // Shows the pass between two positions in [0, PassDuration()]; positions
    // go down on a backwards (yoyo) pass.
    virtual void Sweep(double from, double to, bool fire) = 0;
    // Shows the start values again.
    virtual void ApplyStart() = 0;
    // A new pass begins, or the tween was rewound.
    virtual void BeginPass() {}
    // Incremental loops: moves start and end by `steps` whole changes.
    virtual void Shift(int /*steps*/) {}
    // Restart and Incremental loops crossed backwards land on a pass's end.
    virtual void JumpToPassEnd() {}
    // Seconds of tween time within the current pass, from the play head, before
    // the pass next changes anything (0: it animates on the next frame).
    virtual double QuietInPass() const { return 0; }
    bool Mirrored() const;
    double PassTime() const { return _passTime; }
    virtual bool TargetAlive() const;
    virtual bool Targets(const Node* node) const;
    virtual bool Involves(const Node* node) const { return Targets(node); }
    virtual void KillTargeting(const Node* node, bool complete, int& count);
    virtual void OnKilled(bool /*fire*/) {}
    virtual void ReleaseCallbacks();

    Ease CurrentEase() const { return _ease; }
    bool Relative() const { return _relative; }
    bool Started() const { return _started; }
    std::uint32_t Generation() const { return _generation; }

private:
    friend class TweenManager;
    friend class Sequence;

    // Keeps callbacks alive while they may be running.
    class Busy {
    public:
        explicit Busy(Tween& tween) : _tween(tween) { ++_tween._busy; }
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        Tween& _tween;
    };

    // Seconds of tween time before this tween next changes anything or runs a
    // callback: 0 on the next frame, infinity when paused or done.
    double QuietFor() const;
    std::int64_t EffectiveLoops() const;
    double Span() const;  // delay plus every pass (an endless tween counts one)
    void Advance(double deltaTime, std::uint64_t frame);
    bool Goto(double elapsed, bool fire);
    bool MoveHead(std::int64_t pass, double passTime, bool fire);
    bool SweepPass(double to, bool fire);
    void NextPass(int step);
    bool Finish(bool fire);
    void CompleteInternal();
    void KillInternal(bool fire);
    void ResetToStart();

    TweenManager* _manager;
    std::weak_ptr<void> _managerLife;
    Node* _target = nullptr;
    std::weak_ptr<void> _targetLife;
    bool _bound = false;

    Ease _ease = Ease::Default;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    bool _autoKill = true;
    bool _relative = false;
    double _delay = 0;
    std::function<void()> _onUpdate, _onComplete, _onKill;

    double _elapsed = 0;  // since start, delay included
    std::int64_t _pass = 0;
    double _passTime = 0;  // within the pass, before the yoyo mirror
    int _ownShifts = 0;
    std::uint64_t _startFrame = 0;
    std::uint32_t _generation = 0;  // bumped by kill, rewind: aborts a pass in progress
    int _busy = 0;
    bool _started = false;
    bool _playing = true;
    bool _complete = false;
    bool _killed = false;
    bool _released = false;
    bool _nested = false;
    bool _listed = false;  // in the manager's running or pending list
};

}  // namespace engine
