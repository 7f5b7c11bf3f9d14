#include "platform/time/RoutineFrames.h"

#include <array>
#include <new>

namespace platform {

namespace {

struct Spare {
    Spare* next;
};

constexpr size_t kClasses = RoutineFrames::kLargestKept / RoutineFrames::kGrain;

// Never given back to the system: the lists stay as long as the most frames in use at once.
std::array<Spare*, kClasses> g_spares{};
size_t g_spareCount = 0;

size_t ClassOf(size_t size) {
    return (size + RoutineFrames::kGrain - 1) / RoutineFrames::kGrain - 1;
}

}  // namespace

void* RoutineFrames::take(size_t size) {
    if (size == 0 || size > kLargestKept) return ::operator new(size);
    Spare*& head = g_spares[ClassOf(size)];
    if (!head) return ::operator new((ClassOf(size) + 1) * kGrain);
    Spare* frame = head;
    head = frame->next;
    --g_spareCount;
    return frame;
}

void RoutineFrames::give(void* frame, size_t size) noexcept {
    if (!frame) return;
    if (size == 0 || size > kLargestKept) {
        ::operator delete(frame);
        return;
    }
    Spare*& head = g_spares[ClassOf(size)];
    head = new (frame) Spare{head};
    ++g_spareCount;
}

size_t RoutineFrames::spareCount() {
    return g_spareCount;
}

}  // namespace platform
