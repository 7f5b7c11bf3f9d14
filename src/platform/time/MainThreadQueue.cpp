/*
 * Passes work between threads through a mutex-guarded vector; draining takes the whole batch and
 * runs it in posting order.
 */
#include "platform/time/MainThreadQueue.h"

namespace platform {

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> work;
    {
        // The lock ends with this block, so work may itself call post without deadlocking.
        std::lock_guard lock(mutex_);
        work.swap(queue_);
    }
    // Work posted while draining waits for the next frame.
    for (auto& w : work)
        w();
}

void MainThreadQueue::clear() {
    std::lock_guard lock(mutex_);
    queue_.clear();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace platform
