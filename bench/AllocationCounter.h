#pragma once

// Counts every heap allocation of the process, so a benchmark can report allocations per frame.
//
// The benchmark program itself defines malloc, calloc, realloc and the aligned allocators, each
// forwarding to glibc's own (__libc_*). The dynamic linker resolves every shared library's calls
// to the executable's definitions first, so operator new (libstdc++), Bullet, Detour and SQLite
// are all counted, not only the program's own new-expressions. Include this header from exactly
// one file of a benchmark program.
#include <malloc.h>  // Required for: memalign(), whose declaration these definitions match

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

namespace benchsupport {
inline std::atomic<long long> allocations{0};
}

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) noexcept {
    benchsupport::allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    benchsupport::allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
// A realloc is counted as an allocation: it may move the block, and a steady frame needs none.
void* realloc(void* p, std::size_t size) noexcept {
    benchsupport::allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void free(void* p) noexcept { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    benchsupport::allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
