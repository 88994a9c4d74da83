// The draw-call and vertex counters behind the wrapped GL names and the kit's clocks.
#include "bench/BenchKit.h"
#include "platform/RendererThreads.h"

#include <GL/gl.h>

#include <atomic>
#include <ctime>

namespace {
// Relaxed counters: each increment is atomic, but reading them gives no ordering with other
// memory.
std::atomic<uint64_t> g_draws{0}, g_vertices{0};

// Every benchmark measures the renderer as the game sets it up, before any
// of them loads GL.
[[maybe_unused]] const bool g_rendererAsInGame = (KeepRendererOnCallingThread(), true);

// Combines the given clock's seconds and nanoseconds into one double.
double Seconds(clockid_t id)
{
    timespec ts;
    clock_gettime(id, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
}  // namespace

extern "C" {
void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void __real_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);

// With the linker's symbol wrapping (GNU ld --wrap), calls to glDrawArrays land here; each draw is
// counted before the real call.
void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    g_draws.fetch_add(1, std::memory_order_relaxed);
    // count is the number of vertices for both draw kinds.
    g_vertices.fetch_add(static_cast<uint64_t>(count), std::memory_order_relaxed);
    __real_glDrawArrays(mode, first, count);
}

void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    g_draws.fetch_add(1, std::memory_order_relaxed);
    g_vertices.fetch_add(static_cast<uint64_t>(count), std::memory_order_relaxed);
    __real_glDrawElements(mode, count, type, indices);
}
}

namespace mzbench {

uint64_t DrawCalls()
{
    return g_draws.load(std::memory_order_relaxed);
}

uint64_t DrawnVertices()
{
    return g_vertices.load(std::memory_order_relaxed);
}

double ThreadCpuSeconds()
{
    return Seconds(CLOCK_THREAD_CPUTIME_ID);
}

double WallSeconds()
{
    return Seconds(CLOCK_MONOTONIC);
}

bool FrameDraws::End(benchmark::State& state)
{
    // Differences from the counters taken at the frame's start. A frame without a draw call marks
    // the benchmark failed and is not added to the totals.
    const uint64_t n = DrawCalls() - m_start;
    if (n == 0) {
        state.SkipWithError("a timed frame made no GL draw call");
        return false;
    }
    m_total += n;
    m_vertices += DrawnVertices() - m_startVertices;
    ++m_frames;
    return true;
}

void FrameDraws::Report(benchmark::State& state, const std::string& name) const
{
    // Reports per-frame averages, such as 300 draws over 100 frames giving 3 under name, with
    // vertices under name_vertices. Nothing is reported when no frame was recorded.
    if (!m_frames) return;
    const double frames = static_cast<double>(m_frames);
    state.counters[name] = static_cast<double>(m_total) / frames;
    state.counters[name + "_vertices"] = static_cast<double>(m_vertices) / frames;
}

}  // namespace mzbench
