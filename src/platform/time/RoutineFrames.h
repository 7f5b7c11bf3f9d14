#pragma once

// Where routines keep their coroutine frames: freed frames wait in a list per size and are handed
// out again, so that a routine started over and over (one per customer, per cup) allocates only
// until as many of it have run at once as ever will. Frames are made and freed on the main thread.

#include <cstddef>

namespace platform {

class RoutineFrames {
public:
    // Frames up to this size are kept; larger ones come from the heap each time.
    static constexpr size_t kLargestKept = 4096;
    static constexpr size_t kGrain = 64;

    static void* take(size_t size);
    static void give(void* frame, size_t size) noexcept;
    // Frames waiting to be handed out again (tests).
    static size_t spareCount();
};

}  // namespace platform
