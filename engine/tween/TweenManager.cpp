/*
 * Tweens made by the factory methods enter _pending through Enlist; the next Update moves them to
 * _running, advances that list once and then compacts it. A tween that completed without being
 * killed leaves _running for _kept, which holds weak references, so it lives on only while someone
 * else owns it. Killed or nested tweens drop out of the lists at the next Update, and the queries
 * skip them until then. Kill and KillAll walk a copy of all three lists, because the callbacks
 * they trigger may change the lists.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/App.h"
#include "engine/core/Node.h"

namespace engine {

TweenManager::TweenManager(App& app) : _app(app) {
    _running.reserve(256);
    _pending.reserve(64);
    _kept.reserve(64);
}

TweenManager::~TweenManager() {
    // Nothing runs at teardown: callbacks would reach a half-destroyed app.
    auto abandon = [](const TweenPtr& t) {
        // The null test is for _kept, whose weak pointers may have expired.
        if (t) t->KillInternal(false);
    };
    for (auto& t : _running) abandon(t);
    for (auto& t : _pending) abandon(t);
    for (auto& w : _kept) abandon(w.lock());
}

std::uint64_t TweenManager::CurrentFrame() const {
    return _app.GetClock().FrameCount();
}

// Compact reads _listed to drop a restarted tween from _kept, so the flag must be set whenever a
// tween enters _pending.
void TweenManager::Enlist(TweenPtr tween) {
    tween->_listed = true;
    _pending.push_back(std::move(tween));
}

void TweenManager::Update(float deltaTime) {
    for (auto& t : _pending) {
        // A tween killed or put into a sequence before its first update ends here; the sequence
        // drives a nested one.
        if (t->_killed || t->_nested) {
            t->_listed = false;
        } else {
            _running.push_back(std::move(t));
        }
    }
    _pending.clear();
    const std::uint64_t frame = CurrentFrame();
    // New tweens go to _pending meanwhile, so this list holds still.
    for (std::size_t i = 0; i < _running.size(); ++i) _running[i]->Advance(deltaTime, frame);
    // Erasing waits until the loop is over, since it would shift the indices the loop uses.
    Compact();
}

void TweenManager::Compact() {
    std::erase_if(_running, [this](const TweenPtr& t) {
        if (t->_killed || t->_nested) {
            t->_listed = false;
            return true;
        }
        if (t->_complete) {
            t->_listed = false;
            // The list stores a weak pointer, so this does not prolong the tween's life.
            _kept.push_back(t);
            return true;
        }
        return false;
    });
    // An entry goes when its tween is freed, killed, back in a live list after a restart, or no
    // longer complete.
    std::erase_if(_kept, [](const std::weak_ptr<Tween>& w) {
        const TweenPtr t = w.lock();
        return !t || t->_killed || t->_listed || !t->_complete;
    });
}

TweenPtr TweenManager::AddNodeTween(Node* node, NodeProperty property, unsigned axes, Vec3 to,
                                    float duration) {
    TweenPtr t = std::make_shared<NodeTween>(this, node, property, axes, to, duration);
    Enlist(t);
    return t;
}

TweenPtr TweenManager::Move(Node* node, Vec3 to, float duration) {
    return AddNodeTween(node, NodeProperty::Position, NodeTween::AXES_ALL, to, duration);
}

TweenPtr TweenManager::MoveX(Node* node, float x, float duration) {
    return AddNodeTween(node, NodeProperty::Position, NodeTween::AXIS_X, {x, 0, 0}, duration);
}

TweenPtr TweenManager::MoveY(Node* node, float y, float duration) {
    return AddNodeTween(node, NodeProperty::Position, NodeTween::AXIS_Y, {0, y, 0}, duration);
}

TweenPtr TweenManager::MoveZ(Node* node, float z, float duration) {
    return AddNodeTween(node, NodeProperty::Position, NodeTween::AXIS_Z, {0, 0, z}, duration);
}

TweenPtr TweenManager::Scale(Node* node, Vec3 to, float duration) {
    return AddNodeTween(node, NodeProperty::Scale, NodeTween::AXES_ALL, to, duration);
}

TweenPtr TweenManager::Scale(Node* node, float uniform, float duration) {
    return Scale(node, Vec3{uniform, uniform, uniform}, duration);
}

TweenPtr TweenManager::Rotate(Node* node, Vec3 eulerTo, float duration) {
    return AddNodeTween(node, NodeProperty::Rotation, NodeTween::AXES_ALL, eulerTo, duration);
}

TweenPtr TweenManager::RotateZ(Node* node, float degrees, float duration) {
    return AddNodeTween(node, NodeProperty::Rotation, NodeTween::AXIS_Z, {0, 0, degrees}, duration);
}

TweenPtr TweenManager::Fade(Node* node, float alphaTo, float duration) {
    // Alpha is a single number, carried in the x component with AXIS_X alone selected.
    return AddNodeTween(node, NodeProperty::Alpha, NodeTween::AXIS_X, {alphaTo, 0, 0}, duration);
}

TweenPtr TweenManager::Number(float from, float to, float duration,
                              std::function<void(float)> setter, Node* bindTo) {
    TweenPtr t = std::make_shared<NumberTween>(this, from, to, duration, std::move(setter));
    if (bindTo) t->SetTarget(bindTo);
    Enlist(t);
    return t;
}

SequencePtr TweenManager::Sequence(Node* bindTo) {
    // Inside this class the plain name Sequence means the method, so the type needs its namespace.
    auto s = std::make_shared<engine::Sequence>(this);
    if (bindTo) s->SetTarget(bindTo);
    Enlist(s);
    return s;
}

TweenPtr TweenManager::DelayedCall(float seconds, std::function<void()> call, Node* bindTo) {
    // Sequence() has already enlisted the tween; enlisting it again would advance it twice per
    // frame.
    SequencePtr s = Sequence(bindTo);
    s->AppendInterval(seconds).AppendCallback(std::move(call));
    return s;
}

template <class Visit>
void TweenManager::ForEachTopLevel(Visit visit) {
    // Copied first: a visit runs callbacks, which may make or restart tweens.
    _scratch.clear();
    for (auto& t : _running) _scratch.push_back(t);
    for (auto& t : _pending) _scratch.push_back(t);
    for (auto& w : _kept)
        if (TweenPtr t = w.lock()) _scratch.push_back(std::move(t));
    // Swapping into a local lets a callback call Kill again: the inner walk clears _scratch, not
    // the batch being walked here. The owning pointers also keep tweens alive during their visit.
    std::vector<TweenPtr> batch;
    batch.swap(_scratch);
    // State is tested just before each visit, as an earlier callback may have killed or nested a
    // later tween.
    for (auto& t : batch)
        if (!t->_killed && !t->_nested) visit(*t);
    batch.clear();
    if (_scratch.empty()) _scratch.swap(batch);  // keep the capacity for next time
}

int TweenManager::Kill(const Node* node, bool complete) {
    int count = 0;
    if (!node) return 0;
    ForEachTopLevel([&](Tween& t) { t.KillTargeting(node, complete, count); });
    return count;
}

void TweenManager::KillAll(bool complete) {
    ForEachTopLevel([&](Tween& t) { t.Kill(complete); });
}

// A paused tween still counts as tweening, and _kept is not searched because its tweens have
// completed.
bool TweenManager::IsTweening(const Node* node) const {
    auto playing = [&](const TweenPtr& t) {
        return t && !t->_killed && !t->_nested && !t->_complete && t->Involves(node);
    };
    return std::any_of(_running.begin(), _running.end(), playing) ||
           std::any_of(_pending.begin(), _pending.end(), playing);
}

std::size_t TweenManager::ActiveCount() const {
    auto live = [](const TweenPtr& t) { return !t->_killed && !t->_nested && !t->_complete; };
    return static_cast<std::size_t>(std::count_if(_running.begin(), _running.end(), live) +
                                    std::count_if(_pending.begin(), _pending.end(), live));
}

// Takes the smallest wait among running tweens: waits of 1.5 and 0.4 seconds give 0.4. A live
// pending tween gives 0 at once, even a paused one.
double TweenManager::QuietFor() const {
    double quiet = std::numeric_limits<double>::infinity();
    for (const TweenPtr& t : _pending)
        if (!t->_killed && !t->_nested) return 0;  // starts on the next frame
    for (const TweenPtr& t : _running) {
        quiet = std::min(quiet, t->QuietFor());
        if (quiet <= 0) return 0;
    }
    return quiet;
}

}  // namespace engine
