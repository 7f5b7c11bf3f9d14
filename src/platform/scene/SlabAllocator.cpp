/*
 * Serves blocks of up to 2048 bytes from 128 size classes 16 bytes apart, and larger ones from the
 * general heap. The size alone picks the class, so SlabFree must be given the same size as
 * SlabAllocate was. Chunks are kept until the program ends.
 */
#include "platform/scene/SlabAllocator.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace platform::detail {

#if defined(__SANITIZE_ADDRESS__)
// Recycled blocks would hide use-after-free from the address sanitizer: use the plain heap there.
void* SlabAllocate(std::size_t size) {
    return ::operator new(size);
}
void SlabFree(void* block, std::size_t) {
    ::operator delete(block);
}
#else
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 2048;  // bigger blocks go to the general heap
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    std::vector<std::unique_ptr<std::byte[]> > chunks;
};

std::array<SizeClass, kLargest / kGranule>& Classes() {
    static std::array<SizeClass, kLargest / kGranule> classes;
    return classes;
}

// Sizes 1 to 16 give class 0, 17 to 32 class 1 and 2048 class 127, the last one. A size of 0 would
// wrap around, so callers raise it to 1 first.
std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* SlabAllocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new(size);
    SizeClass& c = Classes()[ClassOf(size)];
    if (!c.free) {
        const std::size_t block = (ClassOf(size) + 1) * kGranule;
        const std::size_t count = kChunkBytes / block;
        c.chunks.emplace_back(new std::byte[count * block]);
        std::byte* base = c.chunks.back().get();
        // Linked from the last block back to the first, so that a new chunk hands out its blocks
        // in rising address order.
        for (std::size_t i = count; i-- > 0;) {
            auto* b = reinterpret_cast<FreeBlock*>(base + i * block);
            b->next = c.free;
            c.free = b;
        }
    }
    FreeBlock* b = c.free;
    c.free = b->next;
    return b;
}

void SlabFree(void* block, std::size_t size) {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    SizeClass& c = Classes()[ClassOf(size)];
    auto* b = static_cast<FreeBlock*>(block);
    b->next = c.free;
    c.free = b;
}
#endif

}  // namespace platform::detail
