#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "game/services/DependencyCheck.h"

namespace Tessaroo {

// Completes on its own worker thread, like the real platform, but the delay is
// counted on the game clock: the main thread releases the worker from Tick()
// and waits for its completion, so a run on the virtual clock sees the
// hand-over on the same frame every time, however fast the machine is.
class SimulatedDependencyCheck : public DependencyCheck {
public:
    // now: seconds of game time. Without it only CompleteNow() releases the check.
    SimulatedDependencyCheck(double delaySeconds, bool succeeds,
                             std::function<double()> now = nullptr);
    // Joins the worker; a check still waiting then never completes.
    ~SimulatedDependencyCheck() override;
    SimulatedDependencyCheck(const SimulatedDependencyCheck&) = delete;
    SimulatedDependencyCheck& operator=(const SimulatedDependencyCheck&) = delete;

    // A second call throws std::logic_error.
    void CheckAndFixDependenciesAsync(std::function<void(int status)> done) override;
    // Main thread, once a frame: completes the check once its delay has passed.
    void Tick();
    // Seconds of game time before Tick has something to do; infinity while no
    // check waits on the clock.
    double QuietFor() const;
    // Completes a started check at once; returns after its completion has run.
    void CompleteNow();

    // Status reported when the check fails: the platform needs an update.
    static constexpr int UPDATE_REQUIRED = 2;

private:
    void Release();

    double _delaySeconds;
    bool _succeeds;
    std::function<double()> _now;
    double _startedAt = 0;
    bool _started = false;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _released = false;
    bool _stopping = false;
    std::thread _worker;
};

}  // namespace Tessaroo
