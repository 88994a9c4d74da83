// The frame pacer of the game loop: 16 ms slots with an empty frame, as the
// game runs with nothing to do. Counters: the calling thread's CPU time per
// frame (ms) and the intervals between returns (median, 99th percentile, ms).
#include "base/WaitFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

double Seconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_EmptyFrames(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    std::vector<double> intervals;
    double cpu = 0.0;
    for (auto _ : state) {
        intervals.clear();
        WaitFrame(16);
        const double cpuStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
        double last = Seconds(CLOCK_MONOTONIC);
        for (int f = 0; f < frames; ++f) {
            WaitFrame(static_cast<DWORD>(-1));
            const double now = Seconds(CLOCK_MONOTONIC);
            intervals.push_back((now - last) * 1000.0);
            last = now;
        }
        cpu += Seconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
    }
    std::sort(intervals.begin(), intervals.end());
    state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / (static_cast<double>(state.iterations()) * frames);
    state.counters["interval_median_ms"] = intervals[intervals.size() / 2];
    state.counters["interval_p99_ms"] = intervals[std::min(intervals.size() - 1, intervals.size() * 99 / 100)];
}

// Two seconds of frames a run; one run is enough for the counters.
BENCHMARK(BM_EmptyFrames)->Arg(125)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
