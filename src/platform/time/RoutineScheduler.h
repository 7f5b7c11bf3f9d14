#pragma once

#include "platform/scene/Handle.h"
#include "platform/time/Routine.h"

#include <vector>

namespace platform {

class Component;

class RoutineScheduler {
public:
    // Runs the routine at once up to its first wait; dropped (with an error line) when the owner is
    // not active in the running scene.
    void start(Component& owner, Routine routine);
    void stopAll(Component& owner);
    // Resumes every routine whose wait is over, in the order they were started.
    void resumeDue();
    size_t count() const;
    void clear();

private:
    struct Entry {
        Routine::HandleType coroutine;
        Handle owner;
        bool running = false;
        bool dead = false;
    };
    bool shouldDrop(const Entry& e) const;
    void kill(size_t index);
    void step(size_t index);

    std::vector<Entry> entries_;
    int resuming_ = 0;
};

}  // namespace platform
