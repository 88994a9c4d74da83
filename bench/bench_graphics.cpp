// The same textured quads per frame drawn through the graphics layer and with
// plain GL calls doing what the layer does, in one run: the layer's cost and
// the ratio of the two.
#include "bench/PlainGLState.h"
#include "media/graphics/2DObject.h"
#include "media/graphics/DGControlBody.h"
#include "media/graphics/DGTexture.h"
#include "media/graphics/ScreenMode.h"
#include "tests/support/OffscreenLayer.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <utility>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kW = 800, kH = 600;

struct Scene {
    mztest::OffscreenLayer offscreen;
    CDGControlBody* layer = nullptr;
    int texture = -1;
    bool ok = false;

    Scene()
    {
        if (!offscreen.Open(kW, kH)) return;
        layer = offscreen.layer;
        // A 32 x 32 BMP written on the spot.
        std::vector<uint8_t> b{'B', 'M'};
        auto put = [&](uint32_t v, int n) {
            for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        put(54 + 32 * 32 * 3, 4), put(0, 4), put(54, 4), put(40, 4), put(32, 4), put(32, 4), put(1, 2), put(24, 2);
        for (int i = 0; i < 6; ++i) put(0, 4);
        for (int i = 0; i < 32 * 32; ++i) put(0x204080u + static_cast<uint32_t>(i), 3);
        FILE* f = fopen("bench_quad.bmp", "wb");
        if (!f) return;
        fwrite(b.data(), 1, b.size(), f);
        fclose(f);
        texture = layer->AddTexture("quad", "bench_quad.bmp", 0, FALSE);
        ok = texture >= 0;
    }
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

void LayerFrame(Scene& s, int n)
{
    CDGTexture* t = s.layer->GetTexture(s.texture);
    C2DObject quad;
    quad.Create(s.layer->GetDeviceInfo(), t);
    RECT src{0, 0, 31, 31};
    s.layer->Clear();
    s.layer->StartToDraw();
    for (int i = 0; i < n; ++i) quad.Draw(s.layer->GetDeviceInfo(), &src, (i * 37) % (kW - 32), (i * 53) % (kH - 32), 0xFFFFFFFF, 0.0f);
    s.layer->EndToDraw();
    glFinish();
}

// What the layer gives GL for these quads, written by hand: its projection of
// screen pixels (top row first, pixel centres on whole coordinates), its
// default states (depth test and writes, back faces culled, alpha blending,
// scissor), its 28-byte vertex with BGRA colours and its texture coordinates.
void PlainFrame(int n, GLuint tex)
{
    const float w = kW, h = kH;
    const float proj[16] = {2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 2, 0, 1 / w - 1, 1 / h - 1, -1, 1};
    glViewport(0, 0, kW, kH);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, kW, kH);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(proj);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    struct Vertex {
        float x, y, z, rhw;
        uint32_t color;
        float u, v;
    } q[6];
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &q[0].x);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(Vertex), &q[0].color);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &q[0].u);
    const float u1 = 0.5f / 32, u2 = 32.5f / 32;
    for (int i = 0; i < n; ++i) {
        float x = static_cast<float>((i * 37) % (kW - 32)), y = static_cast<float>((i * 53) % (kH - 32));
        // Top-left, top-right, bottom-left twice, top-right, bottom-right.
        const float xs[6] = {x, x + 32, x, x, x + 32, x + 32}, ys[6] = {y, y, y + 32, y + 32, y, y + 32};
        const float us[6] = {u1, u2, u1, u1, u2, u2}, vs[6] = {u1, u1, u2, u2, u1, u2};
        for (int k = 0; k < 6; ++k) q[k] = Vertex{xs[k], ys[k], 0.0f, 1.0f, 0xFFFFFFFFu, us[k], vs[k]};
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glFinish();
}

void BM_QuadsLayerAgainstPlainGL(benchmark::State& state)
{
    Scene& s = GetScene();
    if (!s.ok) {
        state.SkipWithError("no graphics device");
        return;
    }
    int n = static_cast<int>(state.range(0));
    // The layer's texture as GL holds it: the same pixels, no alpha, sampled by point.
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glPushAttrib(GL_TEXTURE_BIT);
    glBindTexture(GL_TEXTURE_2D, tex);
    std::vector<uint32_t> px(32 * 32);
    for (uint32_t y = 0; y < 32; ++y)  // the bitmap's rows run from the bottom
        for (uint32_t x = 0; x < 32; ++x) px[y * 32 + x] = 0xFF204080u + (31 - y) * 32 + x;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 32, 32, 0, GL_BGRA, GL_UNSIGNED_BYTE, px.data());
    glPopAttrib();
    auto now = [] {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    // The main thread's own time, without the rasterizer threads it waits for.
    auto cpu = [] {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    double layerSec = 0, plainSec = 0, layerCpu = 0, plainCpu = 0;
    // The plain frame leaves GL as the layer had it, outside the timing.
    auto plainFrame = [&] {
        mzbench::SaveLayerGL();
        double b = now(), c = cpu();
        PlainFrame(n, tex);
        double d = now(), e = cpu();
        mzbench::RestoreLayerGL();
        return std::pair{d - b, e - c};
    };
    // Both sides draw the same picture.
    LayerFrame(s, n);
    std::vector<uint32_t> layerPixels = s.offscreen.Pixels();
    plainFrame();
    if (s.offscreen.Pixels() != layerPixels) {
        glDeleteTextures(1, &tex);
        state.SkipWithError("plain GL draws another picture");
        return;
    }
    for (auto _ : state) {
        double a = now(), ca = cpu();
        LayerFrame(s, n);
        double b = now(), cb = cpu();
        auto [plainWall, plainCpuTime] = plainFrame();
        layerSec += b - a;
        plainSec += plainWall;
        layerCpu += cb - ca;
        plainCpu += plainCpuTime;
    }
    glDeleteTextures(1, &tex);
    double frames = static_cast<double>(state.iterations());
    state.counters["layer_ms"] = layerSec / frames * 1e3;
    state.counters["plain_gl_ms"] = plainSec / frames * 1e3;
    state.counters["layer_cpu_ms"] = layerCpu / frames * 1e3;
    state.counters["plain_cpu_ms"] = plainCpu / frames * 1e3;
    state.counters["ratio"] = plainSec > 0 ? layerSec / plainSec : 0;
}

} // namespace

BENCHMARK(BM_QuadsLayerAgainstPlainGL)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
