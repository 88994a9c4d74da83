/*
 * Replaces the global allocation and deallocation operators so every plain and nothrow new goes
 * through allocate and every delete through release. Each block carries its size in a header, so a
 * running live total can be kept without any table. While an AllocationCap exists, allocate
 * measures the growth since its construction against the cap and returns null, recording the
 * refusal, when a request would pass it; the throwing forms turn that null into std::bad_alloc.
 * The constructor takes the current live total as the base for both the cap and Peak, and the
 * destructor lifts the cap.
 */
#include "tests/platform/AllocationCap.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Each block carries its size in front, 16 bytes to keep the alignment.
constexpr size_t kHeader = 16;

// Bytes currently handed out, headers excluded; g_base is its value when the cap was set, and
// g_peak is its highest value since then.
std::atomic<size_t> g_live{0};
std::atomic<size_t> g_cap{0}; // 0: no cap
std::atomic<size_t> g_base{0};
std::atomic<size_t> g_peak{0};
std::atomic<bool> g_refused{false};

void* allocate(size_t size)
{
    size_t cap = g_cap.load();
    size_t live = g_live.load();
    // Blocks from before the cap may be freed under it: the count starts at 0.
    size_t used = live > g_base.load() ? live - g_base.load() : 0;
    // Checking size > cap first, then used > cap - size, keeps the sum from wrapping: with cap
    // 100, used 60 and size 50, 60 > 50 refuses.
    if (cap && (size > cap || used > cap - size)) {
        g_refused = true;
        return nullptr;
    }
    auto* p = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!p) return nullptr;
    *reinterpret_cast<size_t*>(p) = size;
    live = g_live += size;
    size_t peak = g_peak.load();
    // Raises the peak only if no other thread has already stored a higher one.
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return p + kHeader;
}

void release(void* q)
{
    if (!q) return;
    auto* p = static_cast<unsigned char*>(q) - kHeader;
    g_live -= *reinterpret_cast<size_t*>(p);
    std::free(p);
}

} // namespace

void* operator new(size_t size)
{
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}

void* operator new[](size_t size)
{
    return operator new(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

AllocationCap::AllocationCap(size_t bytes)
{
    g_base = g_live.load();
    g_peak = g_live.load();
    g_refused = false;
    g_cap = bytes;
}

AllocationCap::~AllocationCap()
{
    g_cap = 0;
}

bool AllocationCap::Refused() const
{
    return g_refused;
}

size_t AllocationCap::Peak() const
{
    size_t peak = g_peak.load(), base = g_base.load();
    return peak > base ? peak - base : 0;
}
