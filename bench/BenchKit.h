// What the benchmarks share: the GL draw calls the process has made and the
// vertices they drew, the main thread's CPU clock, and the check that every
// timed frame drew.
//
// glDrawArrays and glDrawElements are counted where they are called: every
// benchmark is linked with both names wrapped (-Wl,--wrap), so the layer's
// calls and a plain-GL side's land in the same counter and GL itself is
// reached unchanged.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace mzbench {

// GL draw calls made so far by this process, and the vertices (or indices)
// they drew: with several quads in one call, the vertices tell how many were
// drawn.
uint64_t DrawCalls();
uint64_t DrawnVertices();

// Seconds of CPU the calling thread has used (without the renderer's
// threads), and of the monotonic clock.
double ThreadCpuSeconds();
double WallSeconds();

// The draws of each timed frame: Begin before the frame's timed work, End
// after it. A frame that drew nothing stops the benchmark with an error, so
// a figure never stands for drawing that did not happen; Report puts the
// mean draws and vertices of a frame into the counters `name` and
// `name`_vertices.
class FrameDraws {
public:
    void Begin()
    {
        m_start = DrawCalls();
        m_startVertices = DrawnVertices();
    }
    // False (and the benchmark skipped with an error) when the frame drew nothing.
    bool End(benchmark::State& state);
    void Report(benchmark::State& state, const std::string& name = "draws") const;
    uint64_t Total() const { return m_total; }

private:
    uint64_t m_start = 0, m_startVertices = 0;
    uint64_t m_total = 0, m_vertices = 0;
    uint64_t m_frames = 0;
};

}  // namespace mzbench
