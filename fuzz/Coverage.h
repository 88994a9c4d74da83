// Edge counters filled by the code built with -fsanitize-coverage=trace-pc: the
// compiler calls __sanitizer_cov_trace_pc at every basic block, and each pair of
// blocks run one after the other bumps one counter of the map.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t kCoverageMapSize = size_t{1} << 16;

extern "C" {
extern uint8_t mz_coverage_map[kCoverageMapSize];
extern uintptr_t mz_coverage_previous;
}
