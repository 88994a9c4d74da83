// The same textured quads per frame drawn through the graphics layer and with
// plain GL calls, in one run: the layer's cost and the ratio of the two.
#include "media/graphics/2DObject.h"
#include "media/graphics/DGControlBody.h"
#include "media/graphics/DGTexture.h"
#include "media/graphics/ScreenMode.h"
#include "tests/support/OffscreenLayer.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <ctime>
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

void PlainFrame(Scene& s, int n, GLuint tex)
{
    glViewport(0, 0, kW, kH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kW, 0, kH, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    float v[12], uv[12] = {0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1};
    uint32_t c[6] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
    glTexCoordPointer(2, GL_FLOAT, 0, uv);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, c);
    glVertexPointer(2, GL_FLOAT, 0, v);
    for (int i = 0; i < n; ++i) {
        float x = static_cast<float>((i * 37) % (kW - 32)), y = static_cast<float>((i * 53) % (kH - 32));
        float q[12] = {x, y, x + 32, y, x, y + 32, x, y + 32, x + 32, y, x + 32, y + 32};
        std::copy(q, q + 12, v);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glFinish();
    (void)s;
}

void BM_QuadsLayerAgainstPlainGL(benchmark::State& state)
{
    Scene& s = GetScene();
    if (!s.ok) {
        state.SkipWithError("no graphics device");
        return;
    }
    int n = static_cast<int>(state.range(0));
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    std::vector<uint32_t> px(32 * 32, 0xFF204080);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_BGRA, GL_UNSIGNED_BYTE, px.data());
    auto now = [] {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    double layerSec = 0, plainSec = 0;
    for (auto _ : state) {
        double a = now();
        LayerFrame(s, n);
        double b = now();
        PlainFrame(s, n, tex);
        double c = now();
        layerSec += b - a;
        plainSec += c - b;
    }
    glDeleteTextures(1, &tex);
    double frames = static_cast<double>(state.iterations());
    state.counters["layer_ms"] = layerSec / frames * 1e3;
    state.counters["plain_gl_ms"] = plainSec / frames * 1e3;
    state.counters["ratio"] = plainSec > 0 ? layerSec / plainSec : 0;
}

} // namespace

BENCHMARK(BM_QuadsLayerAgainstPlainGL)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
