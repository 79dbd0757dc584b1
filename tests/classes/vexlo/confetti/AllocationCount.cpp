#include "AllocationCount.h"

#include <cstdlib>
#include <new>

namespace alloccount {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace alloccount

void* operator new(std::size_t size) {
    if (alloccount::counting) ++alloccount::allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
