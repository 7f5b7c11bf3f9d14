#pragma once

// The benchmark program's own heap counter: every operator new of the program is counted here. While
// sites are being recorded, each distinct call stack that allocates is kept (in fixed tables, so
// recording allocates nothing itself) and can be printed with its symbol names afterwards.

#include <cstdint>
#include <cstdio>

namespace alloc_counter {

// Allocations made by the whole program since it started.
uint64_t Count();

// Whether call sites were asked for: ORBIT_ALLOC_SITES=1 in the environment.
bool SitesWanted();
// Starts or stops keeping call sites; `frame` tags the allocations that follow with a frame number.
void Record(bool on);
void SetFrame(int frame);
// Forgets every kept site.
void ClearSites();
// Prints every kept site, most frequent first: how often it allocated, in how many frames, the first
// frame, and its call stack by symbol name.
void PrintSites(std::FILE* out);

}  // namespace alloc_counter
