// Built without coverage itself: the hook must not call itself.
#include "fuzz/Coverage.h"

extern "C" {

alignas(64) uint8_t mz_coverage_map[kCoverageMapSize];
uintptr_t mz_coverage_previous;

void __sanitizer_cov_trace_pc()
{
    uintptr_t pc = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    uintptr_t block = (pc * 0x9E3779B97F4A7C15ull) >> 48;
    ++mz_coverage_map[(block ^ mz_coverage_previous) & (kCoverageMapSize - 1)];
    mz_coverage_previous = block >> 1;
}

} // extern "C"
