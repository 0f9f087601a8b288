#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "game/services/DependencyCheck.h"

namespace Tessaroo {

// Completes on its own worker thread after a delay, like the real platform.
// CompleteNow() cuts the delay short, so a test needs no sleep.
class SimulatedDependencyCheck : public DependencyCheck {
public:
    SimulatedDependencyCheck(double delaySeconds, bool succeeds);
    // Joins the worker; a check still waiting then never completes.
    ~SimulatedDependencyCheck() override;
    SimulatedDependencyCheck(const SimulatedDependencyCheck&) = delete;
    SimulatedDependencyCheck& operator=(const SimulatedDependencyCheck&) = delete;

    // A second call while one is running throws std::logic_error.
    void CheckAndFixDependenciesAsync(std::function<void(int status)> done) override;
    void CompleteNow();

    // Status reported when the check fails: the platform needs an update.
    static constexpr int UPDATE_REQUIRED = 2;

private:
    double _delaySeconds;
    bool _succeeds;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _completeNow = false;
    bool _stopping = false;
    std::thread _worker;
};

}  // namespace Tessaroo
