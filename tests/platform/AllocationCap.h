// A cap on the heap that operator new hands out while one is set, so a reader
// that believes a hostile header fails its test instead of exhausting the
// machine. Link AllocationCap.cpp into the test: it replaces operator new.
#pragma once
#include <cstddef>

class AllocationCap {
public:
    // Allocations that would take the live total past `bytes` throw
    // std::bad_alloc until the cap is destroyed.
    explicit AllocationCap(size_t bytes);
    ~AllocationCap();
    AllocationCap(const AllocationCap&) = delete;
    AllocationCap& operator=(const AllocationCap&) = delete;

    // Whether an allocation was refused, and the highest live total seen,
    // both counted from the cap's construction.
    bool Refused() const;
    size_t Peak() const;
};
