#include "tests/support/allocations.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's hook call (its header ships with clang, not g++).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#define QORTEST_WATCH_ALLOCATIONS 1
#endif

namespace qortest {

namespace {

std::atomic<bool> watching{false};
std::atomic<size_t> largest{0};

#ifdef QORTEST_WATCH_ALLOCATIONS
void OnMalloc(const volatile void*, size_t size) {
    if (!watching.load(std::memory_order_relaxed)) return;
    size_t seen = largest.load(std::memory_order_relaxed);
    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
    }
}
void OnFree(const volatile void*) {}

// The hooks stay installed for the whole run; `watching` turns them on.
const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
#else
const bool installed = false;
#endif

}  // namespace

bool CanWatchAllocations() { return installed; }

size_t LargestAllocationDuring(const std::function<void()>& code) {
    largest = 0;
    watching = true;
    code();
    watching = false;
    return largest.load();
}

}  // namespace qortest
