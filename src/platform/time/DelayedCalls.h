#pragma once

#include "platform/scene/Handle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;
struct OpInfo;

// Named operations called after a delay on the game clock. They survive deactivation and disabling
// and are dropped when their component is destroyed.
class DelayedCalls {
public:
    void schedule(Component& target, std::string_view operation, float delay);
    void cancel(const Component& target, std::string_view operation);
    bool pending(const Component& target, std::string_view operation) const;
    // Fires every call that is due, earliest first; calls scheduled while firing wait at least a frame.
    void fireDue();
    size_t count() const;
    void clear() { calls_.clear(); }

private:
    struct Call {
        double due;
        uint64_t dueFrame;
        uint64_t sequence;
        Handle target;
        const OpInfo* op;
        bool cancelled;
    };
    static bool later(const Call& a, const Call& b);

    std::vector<Call> calls_;  // a heap, earliest on top
    uint64_t sequence_ = 0;
};

}  // namespace platform
