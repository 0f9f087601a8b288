#include "game/services/SimulatedDependencyCheck.h"

#include <chrono>
#include <stdexcept>
#include <utility>

namespace Tessaroo {

SimulatedDependencyCheck::SimulatedDependencyCheck(double delaySeconds, bool succeeds)
    : _delaySeconds(delaySeconds > 0 ? delaySeconds : 0), _succeeds(succeeds) {}

SimulatedDependencyCheck::~SimulatedDependencyCheck() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
}

void SimulatedDependencyCheck::CheckAndFixDependenciesAsync(std::function<void(int status)> done) {
    if (_worker.joinable()) throw std::logic_error("the dependency check is already running");
    _worker = std::thread([this, done = std::move(done)] {
        std::unique_lock lock(_mutex);
        const auto delay = std::chrono::duration<double>(_delaySeconds);
        _wake.wait_for(lock, delay, [this] { return _completeNow || _stopping; });
        if (_stopping) return;
        lock.unlock();
        if (done) done(_succeeds ? AVAILABLE : UPDATE_REQUIRED);
    });
}

void SimulatedDependencyCheck::CompleteNow() {
    {
        std::lock_guard lock(_mutex);
        _completeNow = true;
    }
    _wake.notify_all();
}

}  // namespace Tessaroo
