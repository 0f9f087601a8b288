#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace Tessaroo {

// Work posted from any thread, run on the main thread by RunPending(), in the
// order it was posted. Only the hand-over is locked; the work itself is not.
class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Runs what was posted before the call; work posted meanwhile waits for the next call.
    void RunPending();
    bool Empty() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
    std::vector<std::function<void()>> _running;
};

}  // namespace Tessaroo
