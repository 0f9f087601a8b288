/*
 * Collects work in one vector and swaps it into a second under the lock, so running work can call
 * Post without deadlocking on the mutex.
 */
#include "game/services/MainThreadQueue.h"

#include <utility>

namespace Tessaroo {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    _pending.push_back(std::move(work));
}

void MainThreadQueue::RunPending() {
    {
        std::lock_guard lock(_mutex);
        _running.swap(_pending);
    }
    for (auto& work : _running) {
        if (work) work();
    }
    _running.clear();
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(_mutex);
    return _pending.empty();
}

}  // namespace Tessaroo
