#pragma once

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace AllocatorSettings {

// How the C library's allocator serves the application: call first thing in main, before any
// thread starts. The benchmarks and tests that run the application's documents call it too,
// so that what they measure is what the application holds.
inline void apply()
{
#if defined(__GLIBC__) && defined(M_ARENA_MAX)
    // glibc gives each thread that allocates an arena of its own, up to eight per core; the
    // type loader's, the scene graph's and the workers' threads would each keep one, mostly
    // unused once the window is up. Two arenas serve them with less memory held idle.
    mallopt(M_ARENA_MAX, 2);
#endif
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD)
    // Blocks of a MiB and more (the JSON text of a year of worklogs, the copies of the maps
    // sent to the worklog worker) come from pages of their own, given back whole when freed.
    // glibc otherwise raises this bound to the largest such block freed, after which they come
    // from the arenas, where the small blocks placed between them keep the pages resident:
    // the process grew by a fifth over 30 timer stops with a year of worklogs stored.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

} // namespace AllocatorSettings
