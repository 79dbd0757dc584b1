#pragma once
#include <atomic>

// Counts operator new calls while counting is on (this test program replaces operator new).
namespace alloccount {
extern std::atomic<bool> counting;
extern std::atomic<long> allocations;
}  // namespace alloccount
