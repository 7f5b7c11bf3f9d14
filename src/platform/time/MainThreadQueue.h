#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// Work posted from other threads (SDK callbacks), run on the main thread once per frame before the ticks.
class MainThreadQueue {
public:
    void post(std::function<void()> work);
    void drain();
    size_t pending() const;
    // Drops what is waiting (a fresh start).
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace platform
