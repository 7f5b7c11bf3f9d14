/*
 * Hands out slots, reusing the last freed first; raising the generation on release stops handles
 * given out earlier from resolving.
 */
#include "platform/scene/Handle.h"

namespace platform::detail {

Handle SlotTable::acquire(void* target) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].target = target;
    return {index, slots_[index].generation};
}

void SlotTable::release(Handle h) {
    // A second release of one handle ends here, so its slot is not listed as free twice.
    if (h.index >= slots_.size() || slots_[h.index].generation != h.generation) return;
    Slot& s = slots_[h.index];
    s.target = nullptr;
    // Generation 0 is reserved for empty handles.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(h.index);
}

}  // namespace platform::detail
