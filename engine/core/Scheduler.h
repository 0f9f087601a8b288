#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;

// Delayed calls and per-frame tasks, each owned by a behaviour. Calls due in
// the same frame run in order of due time, then of scheduling.
class Scheduler {
public:
    void AddCall(Behaviour* owner, std::string_view name, double due, double interval,
                 std::function<void()> call);
    void CancelCalls(const Behaviour* owner);
    void CancelCalls(const Behaviour* owner, std::string_view name);
    bool HasCall(const Behaviour* owner, std::string_view name) const;
    // Runs every call due at or before `now` (a hair of tolerance absorbs the
    // rounding of fixed frame steps, so a call at 1.2 s runs on the frame at 1.2 s).
    void RunDue(double now);

    // `quietFor`, when given, answers how many seconds of game time the task
    // has nothing to do (infinity: until a frame runs for another reason), so
    // a window may sleep meanwhile; without it the task needs every frame.
    int AddTask(Behaviour* owner, std::function<bool(float)> step,
                std::function<double()> quietFor = nullptr);
    void StopTask(const Behaviour* owner, int id);
    void StopTasks(const Behaviour* owner);
    void RunTasks(float deltaTime);

    std::size_t PendingCalls() const { return _calls.size(); }
    std::size_t RunningTasks() const;
    // Seconds of game time from `now` until a call is due or a task has work:
    // 0 when the next frame has some, infinity when nothing waits at all.
    double QuietFor(double now) const;

    static constexpr double TIME_TOLERANCE = 1e-6;

private:
    struct Call {
        Behaviour* owner;
        std::string name;
        double due;
        double interval;  // > 0 repeats
        std::uint64_t order;
        std::function<void()> call;
    };
    struct Task {
        Behaviour* owner;
        int id;
        std::function<bool(float)> step;
        std::function<double()> quietFor;
        bool alive;
    };

    std::vector<Call> _calls;
    std::vector<Task> _tasks;
    std::uint64_t _nextOrder = 0;
    int _nextTaskId = 1;
};

}  // namespace engine
