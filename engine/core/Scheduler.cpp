#include "engine/core/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/core/Behaviour.h"

namespace engine {

void Scheduler::AddCall(Behaviour* owner, std::string_view name, double due, double interval,
                        std::function<void()> call) {
    _calls.push_back({owner, std::string(name), due, interval, _nextOrder++, std::move(call)});
}

void Scheduler::CancelCalls(const Behaviour* owner) {
    std::erase_if(_calls, [&](const Call& c) { return c.owner == owner; });
}

void Scheduler::CancelCalls(const Behaviour* owner, std::string_view name) {
    auto match = [&](const Call& c) { return c.owner == owner && c.name == name; };
    std::erase_if(_calls, match);
}

bool Scheduler::HasCall(const Behaviour* owner, std::string_view name) const {
    auto match = [&](const Call& c) { return c.owner == owner && c.name == name; };
    return std::any_of(_calls.begin(), _calls.end(), match);
}

void Scheduler::RunDue(double now) {
    // Each pass takes the earliest due call, so a call scheduled by another
    // call for the same instant still runs this frame, in time order.
    for (;;) {
        auto next = _calls.end();
        for (auto it = _calls.begin(); it != _calls.end(); ++it) {
            if (it->due > now + TIME_TOLERANCE) continue;
            if (next == _calls.end() || it->due < next->due ||
                (it->due == next->due && it->order < next->order)) {
                next = it;
            }
        }
        if (next == _calls.end()) return;
        // Moved out first: the call may cancel or schedule calls, or destroy its owner.
        Call call = std::move(*next);
        _calls.erase(next);
        if (call.interval > 0) {
            _calls.push_back({call.owner, call.name, call.due + call.interval, call.interval,
                              _nextOrder++, call.call});
        }
        if (call.call) {
            call.call();
        } else if (call.owner) {
            call.owner->CallOperation(call.name);
        }
    }
}

int Scheduler::AddTask(Behaviour* owner, std::function<bool(float)> step,
                       std::function<double()> quietFor) {
    const int id = _nextTaskId++;
    _tasks.push_back({owner, id, std::move(step), std::move(quietFor), true});
    return id;
}

void Scheduler::StopTask(const Behaviour* owner, int id) {
    for (auto& t : _tasks)
        if (t.owner == owner && t.id == id) t.alive = false;
}

void Scheduler::StopTasks(const Behaviour* owner) {
    for (auto& t : _tasks)
        if (t.owner == owner) t.alive = false;
}

void Scheduler::RunTasks(float deltaTime) {
    // Tasks started during this pass wait for the next frame.
    const std::size_t count = _tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!_tasks[i].alive) continue;
        // The step may start tasks and so grow the vector: hold it outside while it runs.
        auto step = std::move(_tasks[i].step);
        const bool more = step(deltaTime);
        _tasks[i].step = std::move(step);
        if (!more) _tasks[i].alive = false;
    }
    std::erase_if(_tasks, [](const Task& t) { return !t.alive; });
}

std::size_t Scheduler::RunningTasks() const {
    return static_cast<std::size_t>(
        std::count_if(_tasks.begin(), _tasks.end(), [](const Task& t) { return t.alive; }));
}

double Scheduler::QuietFor(double now) const {
    double quiet = std::numeric_limits<double>::infinity();
    for (const Task& t : _tasks) {
        if (!t.alive) continue;
        if (!t.quietFor) return 0;
        quiet = std::min(quiet, std::max(0.0, t.quietFor()));
    }
    for (const Call& c : _calls) quiet = std::min(quiet, std::max(0.0, c.due - now));
    return quiet;
}

}  // namespace engine
