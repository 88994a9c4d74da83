// The title's attract demo as the game plays it: the shipped content and
// rules at the shipped screen (800 x 600), the shipped "SaveData/DemoData.rnk"
// started after ten idle frames instead of 7,000, the program's frame loop one
// iteration at a time (tests/support/GameRun.h) and the renderer as the game
// sets it up (platform/RendererThreads.h; LP_NUM_THREADS=2 under
// `taskset -c 0,1` gives the threaded software renderer of two cores to
// compare with). Every run measures the same frames: stage 1 of the demo
// from its 60th frame.
//
// BM_AttractDemo: per frame, the process's CPU (the renderer's threads
// included), the main thread's CPU, the wall time and the GL draw calls.
// BM_AttractOverdraw: the pixels each draw layer writes per frame (GL's count
// of samples that pass, taken layer by layer while the frame is drawn), its
// draw calls, and the pixels the device clears (colour and depth apiece) and
// copies (the present's picture into the window among them): all the pixels
// a frame writes.
// BM_AttractPaced: the frames paced as the program paces them (its frame
// pacer, a 16 ms period), each waited for until its picture is finished (as
// a window's swap waits for it; the offscreen surface's does not): the
// intervals between presented frames (p50, p95, p99 and the share over
// 16.7 ms) and the process's CPU per frame.
//
// With MZ_ATTRACT_SHOTS=<folder>, BM_AttractDemo also writes the back buffer
// as PNG, as drawn before the present, at the title, the character select and
// three frames of stage 1 (a shot reads the picture back, so its frame's time
// counts that too), for comparing the pictures of two builds.
#include "base/WaitFrame.h"
#include "bench/BenchKit.h"
#include "game/app/GameRules.h"
#include "media/graphics/DGControl.h"
#include "scene/core/Categories.h"
#include "scene/core/Stage.h"
#include "tests/support/GameRun.h"
#include "tests/support/Offscreen.h"

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kSkip = 60;     // stage 1's first frames: the scene being built
constexpr int kFrames = 900;  // measured: fifteen seconds of play

double ProcessCpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

IDirect3DDevice9* Device()
{
    CDGControl* dg = GetDGControl();
    return dg && dg->GetDeviceInfo() ? dg->GetDeviceInfo()->pDevice : nullptr;
}

// The picture of a frame as drawn, before the present (which clears the back
// buffer after showing it): read at the end of the stage's draw.
std::string g_shotName;

void TakeShot(int32_t layer)
{
    IDirect3DDevice9* d = Device();
    if (layer < DRAW_LAYER_COUNT || g_shotName.empty() || !d) return;
    IDirect3DSurface9* back = nullptr;
    if (FAILED(d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) return;
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    const std::vector<uint32_t> px = mztest::ReadSurface(back);
    back->Release();
    mztest::WritePng(g_shotName, desc.Width, desc.Height, px, false);
    g_shotName.clear();
}

// The next frame run (with run.Frame) is written as name.png.
void Shot(const char* name)
{
    const char* dir = std::getenv("MZ_ATTRACT_SHOTS");
    if (!dir) return;
    g_shotName = (fs::path(dir) / (std::string(name) + ".png")).string();
    CGStage::SetLayerProbe(TakeShot);
}

// The game started and played to stage 1's frame kSkip; shots of the title
// and the character select on the way.
bool ToStage1(mzgame::GameRun& run, benchmark::State& state)
{
    if (!run.Start()) {
        state.SkipWithError("the game did not start (see error.log)");
        return false;
    }
    for (int i = 0; i < 20000; ++i) {
        if (!run.Frame({})) break;
        const int32_t code = run.Code();
        if (code == STAGE_TITLE && run.SceneFrames() == 30) Shot("title");
        if (code == STAGE_CHARACTER_SELECT && run.SceneFrames() == 30) Shot("select");
        if (code == STAGE_1 && run.SceneFrames() == kSkip) return true;
    }
    state.SkipWithError("the demo did not reach stage 1");
    return false;
}

// A fresh working folder for each benchmark, left when it ends.
struct Folder {
    fs::path start = fs::current_path();
    fs::path dir;
    Folder()
    {
        dir = fs::temp_directory_path() / ("mz_bench_attract_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        mzgame::LayOutShipped(10);
    }
    ~Folder()
    {
        fs::current_path(start);
        fs::remove_all(dir);
    }
};

void BM_AttractDemo(benchmark::State& state)
{
    Folder folder;
    mzgame::GameRun run;
    if (!ToStage1(run, state)) return;
    mzbench::FrameDraws draws;
    double process = 0, wall = 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame == 0 || frame == kFrames / 2 || frame == kFrames - 1)
            Shot(("stage1_" + std::to_string(kSkip + frame)).c_str());
        const double p = ProcessCpuSeconds(), w = mzbench::WallSeconds();
        draws.Begin();
        const bool ok = run.Frame({});
        process += ProcessCpuSeconds() - p;
        wall += mzbench::WallSeconds() - w;
        if (!ok || run.Code() != STAGE_1) {
            state.SkipWithError("the demo left stage 1");
            break;
        }
        if (!draws.End(state)) break;
        ++frame;
    }
    CGStage::SetLayerProbe(nullptr);
    const double frames = static_cast<double>(state.iterations());
    state.counters["process_cpu_ms"] = process / frames * 1e3;
    state.counters["wall_ms"] = wall / frames * 1e3;
    draws.Report(state);
    run.Stop();
}

// Samples passed per layer, read back at every layer's start (the device's
// waiting draws sent first, by ending and beginning its scene).
struct Overdraw {
    PFNGLGENQUERIESPROC GenQueries = nullptr;
    PFNGLDELETEQUERIESPROC DeleteQueries = nullptr;
    PFNGLBEGINQUERYPROC BeginQuery = nullptr;
    PFNGLENDQUERYPROC EndQuery = nullptr;
    PFNGLGETQUERYOBJECTUIVPROC GetQueryObjectuiv = nullptr;
    GLuint query = 0;
    int current = -2;  // the layer being counted; -2 none
    uint64_t startDraws = 0;
    static constexpr int kSlots = DRAW_LAYER_COUNT + 1;  // [0] the clear, then the layers
    double pixels[kSlots] = {};
    double draws[kSlots] = {};

    bool Load()
    {
        GenQueries = reinterpret_cast<PFNGLGENQUERIESPROC>(SDL_GL_GetProcAddress("glGenQueries"));
        DeleteQueries = reinterpret_cast<PFNGLDELETEQUERIESPROC>(SDL_GL_GetProcAddress("glDeleteQueries"));
        BeginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(SDL_GL_GetProcAddress("glBeginQuery"));
        EndQuery = reinterpret_cast<PFNGLENDQUERYPROC>(SDL_GL_GetProcAddress("glEndQuery"));
        GetQueryObjectuiv =
            reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
        if (!GenQueries || !BeginQuery || !EndQuery || !GetQueryObjectuiv || !DeleteQueries) return false;
        GenQueries(1, &query);
        return true;
    }
    void At(int layer)
    {
        IDirect3DDevice9* d = Device();
        d->EndScene();
        if (current != -2) {
            EndQuery(GL_SAMPLES_PASSED);
            GLuint n = 0;
            GetQueryObjectuiv(query, GL_QUERY_RESULT, &n);
            pixels[current + 1] += n;
            draws[current + 1] += static_cast<double>(mzbench::DrawCalls() - startDraws);
        }
        d->BeginScene();
        current = layer < DRAW_LAYER_COUNT ? layer : -2;
        if (current != -2) {
            startDraws = mzbench::DrawCalls();
            BeginQuery(GL_SAMPLES_PASSED, query);
        }
    }
};

Overdraw* g_overdraw = nullptr;

void BM_AttractOverdraw(benchmark::State& state)
{
    Folder folder;
    mzgame::GameRun run;
    if (!ToStage1(run, state)) return;
    Overdraw o;
    const D3DFillCounts fillBefore = Device()->GetFillCountsForTest();
    if (!o.Load()) {
        state.SkipWithError("GL has no occlusion queries");
        return;
    }
    g_overdraw = &o;
    CGStage::SetLayerProbe([](int32_t layer) { g_overdraw->At(layer); });
    mzbench::FrameDraws draws;
    for (auto _ : state) {
        draws.Begin();
        if (!run.Frame({}) || run.Code() != STAGE_1) {
            state.SkipWithError("the demo left stage 1");
            break;
        }
        if (!draws.End(state)) break;
    }
    CGStage::SetLayerProbe(nullptr);
    g_overdraw = nullptr;
    o.DeleteQueries(1, &o.query);
    const D3DFillCounts fill = Device()->GetFillCountsForTest();
    const double frames = static_cast<double>(state.iterations());
    const D3DVIEWPORT9 screen = GetDGControl()->GetDeviceInfo()->viewport;
    const double area = static_cast<double>(screen.Width) * screen.Height;
    double total = 0;
    for (double p : o.pixels) total += p;
    std::printf("\nPixels written per frame by draw layer (view %ux%u = %.0f pixels), over %.0f frames:\n",
                screen.Width, screen.Height, area, frames);
    std::printf("  layer   pixels/frame  screens  draws/frame\n");
    for (int i = 1; i < Overdraw::kSlots; ++i) {
        if (o.draws[i] == 0) continue;
        std::printf("  %5d  %13.0f  %7.2f  %11.1f\n", i - 1, o.pixels[i] / frames, o.pixels[i] / frames / area,
                    o.draws[i] / frames);
    }
    std::printf("  total  %13.0f  %7.2f\n", total / frames, total / frames / area);
    const double colour = static_cast<double>(fill.colorCleared - fillBefore.colorCleared) / frames;
    const double depth = static_cast<double>(fill.depthCleared - fillBefore.depthCleared) / frames;
    const double copied = static_cast<double>(fill.copied - fillBefore.copied) / frames;
    const double all = total / frames + colour + depth + copied;
    std::printf("Besides the layers, per frame:\n");
    std::printf("  colour cleared  %13.0f  %7.2f\n", colour, colour / area);
    std::printf("  depth cleared   %13.0f  %7.2f\n", depth, depth / area);
    std::printf("  copied          %13.0f  %7.2f  (the present's picture into the window among them)\n", copied,
                copied / area);
    std::printf("  all written     %13.0f  %7.2f\n", all, all / area);
    state.counters["layer_pixels"] = total / frames;
    state.counters["cleared_pixels"] = colour + depth;
    state.counters["copied_pixels"] = copied;
    state.counters["pixels_per_frame"] = all;
    state.counters["screens_per_frame"] = all / area;
    draws.Report(state);
    run.Stop();
}

// The value at quantile q of sorted values.
double Quantile(const std::vector<double>& sorted, double q)
{
    if (sorted.empty()) return 0;
    const size_t i = std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())));
    return sorted[i];
}

void BM_AttractPaced(benchmark::State& state)
{
    Folder folder;
    mzgame::GameRun run;
    if (!ToStage1(run, state)) return;
    mzbench::FrameDraws draws;
    std::vector<double> presented;
    presented.reserve(kFrames);
    double process = 0;
    WaitFrame(16);
    for (auto _ : state) {
        WaitFrame(static_cast<DWORD>(-1));
        const double p = ProcessCpuSeconds();
        draws.Begin();
        const bool ok = run.Frame({});
        glFinish();
        presented.push_back(mzbench::WallSeconds());
        process += ProcessCpuSeconds() - p;
        if (!ok || run.Code() != STAGE_1) {
            state.SkipWithError("the demo left stage 1");
            break;
        }
        if (!draws.End(state)) break;
    }
    std::vector<double> intervals;
    for (size_t i = 1; i < presented.size(); ++i) intervals.push_back((presented[i] - presented[i - 1]) * 1e3);
    std::sort(intervals.begin(), intervals.end());
    const double over = static_cast<double>(intervals.end() -
                                            std::upper_bound(intervals.begin(), intervals.end(), 1000.0 / 60.0));
    state.counters["interval_p50_ms"] = Quantile(intervals, 0.50);
    state.counters["interval_p95_ms"] = Quantile(intervals, 0.95);
    state.counters["interval_p99_ms"] = Quantile(intervals, 0.99);
    state.counters["over_16_7ms_share"] = intervals.empty() ? 0 : over / static_cast<double>(intervals.size());
    state.counters["process_cpu_ms"] = process / static_cast<double>(state.iterations()) * 1e3;
    draws.Report(state);
    run.Stop();
}

}  // namespace

BENCHMARK(BM_AttractDemo)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttractOverdraw)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttractPaced)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    _Exit(0);
}
