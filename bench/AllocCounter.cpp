/*
 * Replaces the global operator new and delete so that heap allocations made through them are
 * counted and, on request, traced to their call stacks. Each form of new goes through Allocate or
 * AllocateAligned, which call Counted before asking the C allocator for memory. While recording is
 * on, Counted also calls Remember, which files the stack in a fixed table that threads share under
 * g_table. PrintSites later sorts that table and has addr2line name the program's own addresses.
 * Direct malloc calls bypass the count.
 */
#include "AllocCounter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace alloc_counter {

namespace {

constexpr int kDepth = 20;
constexpr int kMaxSites = 512;
// operator new and the recorder itself sit on top of every stack.
constexpr int kSkipped = 2;

// One distinct call stack and its tally. Allocations in frames 5, 5 and 7 give count 3, frames 2,
// firstFrame 5 and lastFrame 7. The -1 start lets an allocation in frame 0 count as a new frame.
struct Site {
    uint64_t hash = 0;
    uint64_t count = 0;
    int frames = 0;
    int firstFrame = -1;
    int lastFrame = -1;
    int depth = 0;
    void* stack[kDepth] = {};
};

std::atomic<uint64_t> g_count{0};
std::atomic<bool> g_recording{false};
std::atomic<int> g_frame{0};
Site g_sites[kMaxSites];
int g_siteCount = 0;
// Counts allocations, not stacks: with the table full, an unknown stack that allocates three times
// adds 3.
uint64_t g_lostSites = 0;
thread_local bool t_inside = false;
// Another thread (the sound mixer) may allocate while the main thread records.
std::mutex g_table;

// Mixes whole addresses, xor then multiply, so the order of the frames matters as well as their
// values. Remember tells sites apart by this hash alone and does not compare the stacks.
uint64_t HashOf(void* const* stack, int depth) {
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) {
        h ^= reinterpret_cast<uintptr_t>(stack[i]);
        h *= 1099511628211ull;
    }
    return h;
}

// Kept out of line so that it stays a stack frame of its own, which kSkipped relies on.
[[gnu::noinline]] void Remember() {
    // An allocation made by the recording itself comes back here through operator new. Without
    // this return it would recurse, or lock g_table twice on one thread. It is still in g_count,
    // but gets no site.
    if (t_inside) return;
    t_inside = true;
    void* stack[kDepth + kSkipped];
    const int got = backtrace(stack, kDepth + kSkipped);
    const int depth = std::max(0, got - kSkipped);
    // With 22 addresses captured, depth is 20 and own starts at stack[2]. With 2 or fewer, depth
    // is 0 and no address is read.
    void* const* own = stack + (got - depth);
    const uint64_t hash = HashOf(own, depth);
    const int frame = g_frame.load(std::memory_order_relaxed);
    // Taken only now, so that walking and hashing the stack do not hold up other threads.
    std::unique_lock<std::mutex> lock(g_table);
    Site* site = nullptr;
    for (int i = 0; i < g_siteCount && !site; ++i)
        if (g_sites[i].hash == hash) site = &g_sites[i];
    if (!site && g_siteCount < kMaxSites) {
        site = &g_sites[g_siteCount++];
        site->hash = hash;
        site->depth = depth;
        std::memcpy(site->stack, own, sizeof(void*) * static_cast<size_t>(depth));
        site->firstFrame = frame;
    }
    if (site) {
        ++site->count;
        // Only a change of frame number counts, so repeated allocations within one frame add to
        // count but not to frames.
        if (site->lastFrame != frame) ++site->frames;
        site->lastFrame = frame;
    } else {
        ++g_lostSites;
    }
    lock.unlock();
    t_inside = false;
}

void Counted() {
    g_count.fetch_add(1, std::memory_order_relaxed);
    if (g_recording.load(std::memory_order_relaxed)) Remember();
}

void* Allocate(std::size_t size) {
    Counted();
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Counted();
    const auto a = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment, as C11 asks of aligned_alloc: 100 bytes at
    // alignment 64 become (100 + 63) / 64 * 64 = 128, and 0 bytes become 64.
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded)) return p;
    throw std::bad_alloc();
}

// Each frame of a stack as "function (file:line)", inlined calls included, from the program's own
// debug information; frames outside the program by the symbol the loader knows.
void PrintStack(std::FILE* out, void* const* stack, int depth) {
    char command[8192];
    // The process id is spelled out because /proc/self in the child would name the child's own
    // executable.
    int used = std::snprintf(command, sizeof command, "addr2line -a -f -C -i -p -e /proc/%d/exe", getpid());
    char** names = backtrace_symbols(stack, depth);
    bool own[kDepth] = {};
    // The 32 spare bytes hold one more " 0x" with up to 16 digits and the terminator. Frames that
    // no longer fit keep own false and are printed by their loader symbol.
    for (int f = 0; f < depth && used < static_cast<int>(sizeof command) - 32; ++f) {
        Dl_info info;
        if (!dladdr(stack[f], &info) || !info.dli_fname) continue;
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0) continue;
        self[n] = '\0';
        // The loader may know the main program by the path it was launched with, such as a
        // relative one, so the program's name is accepted as well as the full path.
        if (std::strcmp(info.dli_fname, self) != 0 &&
            std::strstr(info.dli_fname, "orbitcafe_bench") == nullptr)
            continue;
        own[f] = true;
        // A return address: the call is the byte before it.
        const auto offset =
            reinterpret_cast<uintptr_t>(stack[f]) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
        used += std::snprintf(command + used, sizeof command - static_cast<size_t>(used), " 0x%llx",
                              static_cast<unsigned long long>(offset));
    }
    std::FILE* lines = popen(command, "r");
    char line[4096];
    // One line is always read ahead. The line that ends one frame's inlined calls is the first
    // line of the next own frame, so it must stay in the buffer.
    bool more = lines && std::fgets(line, sizeof line, lines);
    for (int f = 0; f < depth; ++f) {
        if (!own[f]) {
            std::fprintf(out, "    %s\n", names ? names[f] : "?");
            continue;
        }
        // One "0xADDR: function at file:line" line, then " (inlined by) ..." lines; the library's own
        // frames (the allocator, the containers) are left out.
        bool first = true;
        while (more && (first || std::strncmp(line, " (inlined by)", 13) == 0)) {
            // Skips "0xADDR: " on a frame's first line and just the leading space on an inlined
            // one.
            const char* text = first && std::strchr(line, ':') ? std::strchr(line, ':') + 2 : line + 1;
            if (!std::strstr(text, " at /usr/")) std::fprintf(out, "    %s", text);
            first = false;
            more = std::fgets(line, sizeof line, lines) != nullptr;
        }
        // Still true when addr2line gave no line for this frame, for instance because it is not
        // installed.
        if (first) std::fprintf(out, "    %s\n", names ? names[f] : "?");
        if (std::strstr(names ? names[f] : "", "App3run")) break;  // the frame loop's caller: enough
    }
    if (lines) pclose(lines);
    // backtrace_symbols returns the array and its strings in one malloc block, so this frees them
    // all.
    std::free(names);
}

}  // namespace

uint64_t Count() {
    return g_count.load(std::memory_order_relaxed);
}

bool SitesWanted() {
    const char* wanted = std::getenv("ORBIT_ALLOC_SITES");
    // Unset, empty and exactly "0" mean no; other values, even "00", mean yes.
    return wanted && *wanted && std::strcmp(wanted, "0") != 0;
}

void Record(bool on) {
    if (on) {
        // The unwinder loads on its first use, which allocates: do that before recording starts.
        void* warm[2];
        backtrace(warm, 2);
    }
    g_recording.store(on, std::memory_order_relaxed);
}

void SetFrame(int frame) {
    g_frame.store(frame, std::memory_order_relaxed);
}

void ClearSites() {
    g_siteCount = 0;
    g_lostSites = 0;
}

// Reads the table without taking g_table, so stop recording before calling it.
void PrintSites(std::FILE* out) {
    Site* order[kMaxSites];
    for (int i = 0; i < g_siteCount; ++i)
        order[i] = &g_sites[i];
    // Sorts pointers in a local array, so the table keeps its order and nothing is allocated.
    std::sort(order, order + g_siteCount, [](const Site* a, const Site* b) { return a->count > b->count; });
    if (g_siteCount == 0) std::fprintf(out, "no frame allocated\n");
    for (int i = 0; i < g_siteCount; ++i) {
        const Site& s = *order[i];
        std::fprintf(out, "allocation site %d: %llu allocations in %d frames, first in frame %d\n", i + 1,
                     static_cast<unsigned long long>(s.count), s.frames, s.firstFrame);
        PrintStack(out, s.stack, s.depth);
    }
    if (g_lostSites > 0)
        std::fprintf(out, "%llu more allocations from sites past the first %d\n",
                     static_cast<unsigned long long>(g_lostSites), kMaxSites);
}

}  // namespace alloc_counter

// The replacements: every form of new counts; every form of delete frees what its new gave.
void* operator new(std::size_t size) {
    return alloc_counter::Allocate(size);
}
void* operator new[](std::size_t size) {
    return alloc_counter::Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // This form must report failure as null, so the bad_alloc from Allocate is caught before it
    // reaches noexcept.
    try {
        return alloc_counter::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return alloc_counter::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return alloc_counter::AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return alloc_counter::AllocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return alloc_counter::AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return alloc_counter::AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
// free accepts memory from both malloc and aligned_alloc, so the deletes below can ignore size and
// alignment.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
