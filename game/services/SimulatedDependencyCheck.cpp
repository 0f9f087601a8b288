/*
 * Reports a preset status from a worker thread that sleeps on a condition variable until it is let
 * go. Tick and CompleteNow go through Release, which sets a flag under the mutex, wakes the worker
 * and joins it; the destructor wakes it with the stopping flag instead. Once joined, the thread is
 * no longer joinable, which marks the check as over.
 */
#include "game/services/SimulatedDependencyCheck.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace Tessaroo {

SimulatedDependencyCheck::SimulatedDependencyCheck(double delaySeconds, bool succeeds,
                                                   std::function<double()> now)
    : _delaySeconds(delaySeconds > 0 ? delaySeconds : 0),
      _succeeds(succeeds),
      _now(std::move(now)) {}

SimulatedDependencyCheck::~SimulatedDependencyCheck() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
}

void SimulatedDependencyCheck::CheckAndFixDependenciesAsync(std::function<void(int status)> done) {
    if (_started) throw std::logic_error("the dependency check is already running");
    _started = true;
    _startedAt = _now ? _now() : 0;
    _worker = std::thread([this, done = std::move(done)] {
        std::unique_lock lock(_mutex);
        // The predicate covers spurious wake-ups and a release that comes before the worker starts
        // waiting.
        _wake.wait(lock, [this] { return _released || _stopping; });
        if (_stopping) return;
        lock.unlock();
        if (done) done(_succeeds ? AVAILABLE : UPDATE_REQUIRED);
    });
}

void SimulatedDependencyCheck::Tick() {
    if (_now && _worker.joinable() && _now() - _startedAt >= _delaySeconds) Release();
}

double SimulatedDependencyCheck::QuietFor() const {
    if (!_now || !_worker.joinable()) return std::numeric_limits<double>::infinity();
    // Started at 10 with a delay of 2, at 11.5 this gives 0.5; once overdue it stays at 0.
    return std::max(0.0, _startedAt + _delaySeconds - _now());
}

void SimulatedDependencyCheck::CompleteNow() {
    if (_worker.joinable()) Release();
}

void SimulatedDependencyCheck::Release() {
    {
        std::lock_guard lock(_mutex);
        _released = true;
    }
    _wake.notify_all();
    // The completion has handed its work over by the time this returns.
    _worker.join();
}

}  // namespace Tessaroo
