/*
 * Replaces the program's global operator new and delete with malloc and free, so a test can count
 * the allocations made through new. Both the throwing and the nothrow forms go through allocate,
 * which adds to the counter only while the flag is set; direct malloc calls pass uncounted.
 */
#include "AllocationCount.h"

#include <cstdlib>
#include <new>

namespace alloccount {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace alloccount

namespace {
void* allocate(std::size_t size) noexcept {
    if (alloccount::counting) ++alloccount::allocations;
    // malloc(0) may return null, which allocateOrThrow would turn into bad_alloc, so a request for
    // zero bytes asks for one.
    return std::malloc(size ? size : 1);
}
void* allocateOrThrow(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
}  // namespace

// The whole unaligned family, so every such new meets its own delete.
void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
