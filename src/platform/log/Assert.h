#pragma once

// Programmer errors assert in debug and test builds; bad content is logged and skipped instead.
#if defined(ORBIT_ASSERTS)
#include <cstdio>
#include <cstdlib>
#define ORBIT_ASSERT(cond, message)                                                                         \
    do {                                                                                                    \
        if (!(cond)) {                                                                                      \
            std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__, #cond, message); \
            std::abort();                                                                                   \
        }                                                                                                   \
    } while (0)
#else
// The condition is not evaluated, but what it names still counts as used.
#define ORBIT_ASSERT(cond, message) ((void)sizeof(!(cond)))
#endif
