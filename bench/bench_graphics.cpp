// The same textured quads per frame drawn through the graphics layer and with
// the best plain GL for the same picture, in one run: each side's main-thread
// CPU and wall time, their GL draw calls, and the ratio of the CPU times.
#include "bench/BenchKit.h"
#include "bench/PlainGLState.h"
#include "media/graphics/2DObject.h"
#include "media/graphics/DGControlBody.h"
#include "media/graphics/DGTexture.h"
#include "media/graphics/ScreenMode.h"
#include "tests/support/OffscreenLayer.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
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

// The best plain GL for the same picture: the layer's states, projection and
// texture (bench/PlainGLState.h), and every quad of the frame in one client array drawn with one
// call. The colour is white throughout, so it is the current colour instead
// of an array; z is 0, the layer's z.
struct Plain {
    std::vector<float> v;  // x, y, u, v per vertex; its room kept between frames

    void Frame(int n, GLuint tex)
    {
        mzbench::LayerScreenStates(kW, kH);
        glBindTexture(GL_TEXTURE_2D, tex);
        v.resize(static_cast<size_t>(n) * 24);
        const float u1 = 0.5f / 32, u2 = 32.5f / 32;
        float* p = v.data();
        for (int i = 0; i < n; ++i, p += 24) {
            float x = static_cast<float>((i * 37) % (kW - 32)), y = static_cast<float>((i * 53) % (kH - 32));
            // Top-left, top-right, bottom-left twice, top-right, bottom-right.
            const float q[24] = {x,      y, u1, u1, x + 32, y,      u2, u1, x,      y + 32, u1, u2,
                                 x,      y + 32, u1, u2, x + 32, y, u2, u1, x + 32, y + 32, u2, u2};
            std::copy(q, q + 24, p);
        }
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), v.data());
        glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), v.data() + 2);
        glDrawArrays(GL_TRIANGLES, 0, n * 6);
        glFinish();
    }
};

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
    Plain plain;
    mzbench::FrameDraws layerDraws, plainDraws;
    // The plain frame leaves GL as the layer had it, outside the timing.
    auto plainFrame = [&](double& wall, double& cpu) {
        mzbench::SaveLayerGL();
        double w = mzbench::WallSeconds(), c = mzbench::ThreadCpuSeconds();
        plainDraws.Begin();
        plain.Frame(n, tex);
        wall += mzbench::WallSeconds() - w;
        cpu += mzbench::ThreadCpuSeconds() - c;
        mzbench::RestoreLayerGL();
        return plainDraws.End(state);
    };
    // Both sides draw the same picture.
    double layerWall = 0, plainWall = 0, layerCpu = 0, plainCpu = 0;
    LayerFrame(s, n);
    std::vector<uint32_t> layerPixels = s.offscreen.Pixels();
    plainFrame(plainWall, plainCpu);
    if (s.offscreen.Pixels() != layerPixels) {
        glDeleteTextures(1, &tex);
        state.SkipWithError("plain GL draws another picture");
        return;
    }
    plainWall = plainCpu = 0;
    plainDraws = mzbench::FrameDraws();
    for (auto _ : state) {
        double w = mzbench::WallSeconds(), c = mzbench::ThreadCpuSeconds();
        layerDraws.Begin();
        LayerFrame(s, n);
        layerWall += mzbench::WallSeconds() - w;
        layerCpu += mzbench::ThreadCpuSeconds() - c;
        if (!layerDraws.End(state) || !plainFrame(plainWall, plainCpu)) break;
    }
    glDeleteTextures(1, &tex);
    double frames = static_cast<double>(state.iterations());
    state.counters["layer_wall_ms"] = layerWall / frames * 1e3;
    state.counters["plain_wall_ms"] = plainWall / frames * 1e3;
    state.counters["layer_cpu_ms"] = layerCpu / frames * 1e3;
    state.counters["plain_cpu_ms"] = plainCpu / frames * 1e3;
    state.counters["cpu_ratio"] = plainCpu > 0 ? layerCpu / plainCpu : 0;
    layerDraws.Report(state, "layer_draws");
    plainDraws.Report(state, "plain_draws");
}

} // namespace

BENCHMARK(BM_QuadsLayerAgainstPlainGL)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
