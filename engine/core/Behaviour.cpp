/*
 * Keeps a behaviour's lifecycle flags so that each callback runs at its proper time, and passes
 * delayed calls and tasks on to the App's scheduler with the behaviour as their owner. Activate
 * leads to Awake, OnEnable and a queued Start, which App::Frame runs later through RunStart;
 * Deactivate and RunDestroy undo this. Changes to the enabled or updating state are reported to
 * the App, whose cached list depends on them.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"

namespace engine {

Behaviour::~Behaviour() = default;

// Needs an attached node: _node is null until Attach, so a constructor cannot use this, nor Invoke
// or StartTask.
App& Behaviour::GetApp() const {
    return _node->GetApp();
}

bool Behaviour::IsLive() const {
    return _enabled && _node && _node->LiveInHierarchy();
}

void Behaviour::Update(float /*deltaTime*/) {
    // Nothing to do on any frame: said once, so the frame stops coming here.
    PauseUpdates();
}

void Behaviour::PauseUpdates() {
    // The early return keeps the node's count balanced: pausing twice subtracts one, and a later
    // resume adds one back.
    if (!_updates) return;
    _updates = false;
    if (!_node) return;
    _node->AddUpdaters(-1);
    _node->GetApp().NoteTreeChange();
}

void Behaviour::ResumeUpdates() {
    if (_updates) return;
    _updates = true;
    if (!_node) return;
    _node->AddUpdaters(1);
    _node->GetApp().NoteTreeChange();
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_node) _node->GetApp().NoteLiveChange();
    if (!_node || !_node->ActiveInHierarchy()) return;
    if (enabled) {
        Activate();
    } else {
        Deactivate();
    }
}

void Behaviour::Activate() {
    // Each flag is set before its callback, so a nested Activate cannot repeat it. Awake runs even
    // on a disabled behaviour; if Awake disables it, _enabled is read afresh below and OnEnable is
    // skipped.
    if (!_awoken) {
        _awoken = true;
        Awake();
        // Awake may have switched the node or the behaviour off.
        if (!_node->ActiveInHierarchy()) return;
    }
    if (_enabled && !_enableCalled) {
        _enableCalled = true;
        OnEnable();
        if (!_started && !_startQueued) {
            _startQueued = true;
            GetApp().QueueStart(this);
        }
    }
}

void Behaviour::Deactivate() {
    // Does nothing unless OnEnable ran, which keeps the two paired. Delayed calls are left
    // running; only tasks stop.
    if (!_enableCalled) return;
    _enableCalled = false;
    GetApp().GetScheduler().StopTasks(this);
    OnDisable();
}

void Behaviour::RunStart() {
    // Cleared even when Start is skipped, so a behaviour switched off while waiting is queued
    // again when next enabled.
    _startQueued = false;
    if (_started || !IsLive()) return;
    _started = true;
    Start();
}

void Behaviour::RunDestroy() {
    Deactivate();
    GetApp().GetScheduler().CancelCalls(this);
    // Deactivate stopped the tasks before OnDisable; this catches any that OnDisable started.
    GetApp().GetScheduler().StopTasks(this);
    if (_awoken) OnDestroy();
}

void Behaviour::Bind(std::string name, std::function<void()> operation) {
    for (auto& [n, op] : _operations) {
        if (n == name) {
            op = std::move(operation);
            return;
        }
    }
    _operations.emplace_back(std::move(name), std::move(operation));
}

bool Behaviour::HasOperation(std::string_view name) const {
    for (auto& entry : _operations)
        if (entry.first == name) return true;
    return false;
}

bool Behaviour::CallOperation(std::string_view name) {
    for (auto& [n, op] : _operations) {
        if (n == name) {
            auto run = op;  // the operation may rebind itself
            run();
            return true;
        }
    }
    return false;
}

void Behaviour::Invoke(std::string_view operation, double seconds) {
    // The scheduler takes an absolute time: at clock 10, a delay of 1.5 is due at 11.5. The 0 is
    // the repeat interval.
    GetApp().GetScheduler().AddCall(this, operation, GetApp().GetClock().Time() + seconds, 0,
                                    nullptr);
}

void Behaviour::Invoke(std::string_view name, double seconds, std::function<void()> call) {
    GetApp().GetScheduler().AddCall(this, name, GetApp().GetClock().Time() + seconds, 0,
                                    std::move(call));
}

void Behaviour::InvokeRepeating(std::string_view operation, double seconds, double interval) {
    GetApp().GetScheduler().AddCall(this, operation, GetApp().GetClock().Time() + seconds, interval,
                                    nullptr);
}

void Behaviour::CancelInvoke() {
    GetApp().GetScheduler().CancelCalls(this);
}

void Behaviour::CancelInvoke(std::string_view name) {
    GetApp().GetScheduler().CancelCalls(this, name);
}

bool Behaviour::IsInvoking(std::string_view name) const {
    return GetApp().GetScheduler().HasCall(this, name);
}

int Behaviour::StartTask(std::function<bool(float)> step, std::function<double()> quietFor) {
    return GetApp().GetScheduler().AddTask(this, std::move(step), std::move(quietFor));
}

void Behaviour::StopTask(int taskId) {
    GetApp().GetScheduler().StopTask(this, taskId);
}

void Behaviour::StopAllTasks() {
    GetApp().GetScheduler().StopTasks(this);
}

}  // namespace engine
