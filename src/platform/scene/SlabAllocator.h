#pragma once

// Scene objects and components come and go all the time (icons, notifications, pooled items).
// Blocks of one size class are carved from large chunks and recycled through a free list, so steady
// play stops allocating once the chunks have grown, and components of one type sit close together,
// which keeps the tick loop in cache. Main thread only, like the rest of the scene.

#include <cstddef>

namespace platform::detail {

void* SlabAllocate(std::size_t size);
void SlabFree(void* block, std::size_t size);

}  // namespace platform::detail
