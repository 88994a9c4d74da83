// One game-like 2D frame: 2,000 sprites and 40 lines of Japanese text drawn
// through the graphics layer, against plain GL drawing the same quads (one
// draw per sprite, one per text line). Both sides lay every line out each
// frame from the same glyph cache, as the layer must; only the glyph pictures
// are made once. The counters give the main thread's CPU time, the wall time
// per frame and the ratio of the CPU times.
#include "bench/PlainGLState.h"
#include "media/graphics/DGControlBody.h"
#include "media/graphics/ScreenMode.h"
#include "platform/d3dx/FontFace.h"
#include "tests/support/OffscreenLayer.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr int kW = 800, kH = 600, kSprites = 2000, kLines = 40;
const char* const kLine = "日本語のテキストを毎フレーム描画する速さを測ります";

double Clock(clockid_t id)
{
    timespec ts;
    clock_gettime(id, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Scene {
    mztest::OffscreenLayer offscreen;
    CDGControlBody* layer = nullptr;
    int firstSprite = -1, window = -1;
    bool ok = false;

    Scene()
    {
        if (!offscreen.Open(kW, kH)) return;
        layer = offscreen.layer;
        // 64 sprites of 32 x 32 on one 256 x 256 sheet.
        std::vector<uint32_t> px(256 * 256);
        for (int i = 0; i < 256 * 256; ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
        png_image img{};
        img.version = PNG_IMAGE_VERSION;
        img.width = img.height = 256;
        img.format = PNG_FORMAT_BGRA;
        if (!png_image_write_to_file(&img, "bench_sheet.png", 0, px.data(), 0, nullptr)) return;
        int t = layer->AddTextureForSprite("sheet", "bench_sheet.png", 0, FALSE);
        for (int i = 0; i < 64; ++i) {
            int s2 = layer->AddSprite(nullptr, t, nullptr);
            if (i == 0) firstSprite = s2;
            layer->SetSpriteRect(s2, (i % 8) * 32, (i / 8) * 32, (i % 8) * 32 + 31, (i / 8) * 32 + 31);
            layer->SetSpriteCenter(s2, 16, 16);
        }
        window = layer->AddTW("bench");
        RECT r{0, 0, kW, kH};
        ok = firstSprite >= 0 && layer->InitializeTW(window, &r, 128, 0, 14, FALSE, FALSE, "ＭＳ ゴシック");
    }
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

int SpriteX(int i) { return 16 + (i * 37) % (kW - 32); }
int SpriteY(int i) { return 16 + (i * 53) % (kH - 32); }

void LayerFrame(Scene& s)
{
    s.layer->Clear();
    s.layer->StartToDraw();
    for (int i = 0; i < kSprites; ++i) s.layer->DrawSprite(s.firstSprite + i % 64, SpriteX(i), SpriteY(i), 0xFFFFFFFF, 0.0f);
    for (int l = 0; l < kLines; ++l) s.layer->DrawString(s.window, kLine, 8, l * 15, 0xFFFFFFFF);
    s.layer->EndToDraw();
    glFinish();
}

// The same quads with plain GL: textures made once, text laid out each frame.
struct Plain {
    GLuint sheet = 0, glyphs = 0;
    CFontRaster font;
    std::vector<float> text; // x, y, u, v per vertex of one line; its room kept

    // The line's quads at (8, y) from the font's glyph cache.
    void LayOut(int y)
    {
        text.clear();
        const size_t len = std::strlen(kLine);
        size_t pos = 0;
        int x = 8;
        const float inv = 1.0f / CGlyphAtlas::kPageSize;
        while (pos < len) {
            const GlyphInfo g = font.NextGlyph(kLine, len, pos);
            float x1 = static_cast<float>(x + g.left), y1 = static_cast<float>(y + g.top);
            float x2 = x1 + g.width, y2 = y1 + g.height;
            float u1 = g.x * inv, v1 = g.y * inv, u2 = (g.x + g.width) * inv, v2 = (g.y + g.height) * inv;
            float q[24] = {x1, y1, u1, v1, x2, y1, u2, v1, x1, y2, u1, v2, x1, y2, u1, v2, x2, y1, u2, v1, x2, y2, u2, v2};
            text.insert(text.end(), q, q + 24);
            x += g.advance;
        }
    }

    Plain()
    {
        std::vector<uint32_t> px(256 * 256, 0xFF808080);
        glGenTextures(1, &sheet);
        Upload(sheet, 256, px.data());
        font.Create(14, 0, 400, false, "ＭＳ ゴシック");
        LayOut(0);  // rasterises the glyphs into the cache once
        std::vector<uint32_t> atlas(CGlyphAtlas::kPageSize * CGlyphAtlas::kPageSize);
        const auto& page = font.GetAtlas().GetPage(0);
        for (size_t i = 0; i < atlas.size(); ++i) atlas[i] = static_cast<uint32_t>(page.alpha[i]) << 24 | 0xFFFFFF;
        glGenTextures(1, &glyphs);
        Upload(glyphs, CGlyphAtlas::kPageSize, atlas.data());
    }
    ~Plain()
    {
        glDeleteTextures(1, &sheet);
        glDeleteTextures(1, &glyphs);
    }
    static void Upload(GLuint t, int size, const uint32_t* px)
    {
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_BGRA, GL_UNSIGNED_BYTE, px);
    }
    void Frame()
    {
        glViewport(0, 0, kW, kH);
        glDisable(GL_SCISSOR_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kW, kH, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glColor4ub(255, 255, 255, 255);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glBindTexture(GL_TEXTURE_2D, sheet);
        float v[24];
        glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), v);
        glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), v + 2);
        for (int i = 0; i < kSprites; ++i) {
            float x = static_cast<float>(SpriteX(i) - 16), y = static_cast<float>(SpriteY(i) - 16);
            float u = (i % 8) / 8.0f, w = (i / 8 % 8) / 8.0f;
            float q[24] = {x, y, u, w, x + 32, y, u + 0.125f, w, x, y + 32, u, w + 0.125f,
                           x, y + 32, u, w + 0.125f, x + 32, y, u + 0.125f, w, x + 32, y + 32, u + 0.125f, w + 0.125f};
            std::copy(q, q + 24, v);
            glDrawArrays(GL_TRIANGLES, 0, 6);
        }
        glBindTexture(GL_TEXTURE_2D, glyphs);
        for (int l = 0; l < kLines; ++l) {
            LayOut(l * 15);
            glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), text.data());
            glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), text.data() + 2);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(text.size() / 4));
        }
        glFinish();
    }
};

void BM_SpritesAndJapaneseText(benchmark::State& state)
{
    Scene& s = GetScene();
    if (!s.ok) {
        state.SkipWithError("no graphics device");
        return;
    }
    LayerFrame(s); // glyphs rasterised and uploaded once, before the timing
    mzbench::SaveLayerGL();
    Plain plain;
    mzbench::RestoreLayerGL();
    double layerCpu = 0, layerWall = 0, plainCpu = 0, plainWall = 0;
    for (auto _ : state) {
        double c0 = Clock(CLOCK_THREAD_CPUTIME_ID), w0 = Clock(CLOCK_MONOTONIC);
        LayerFrame(s);
        double c1 = Clock(CLOCK_THREAD_CPUTIME_ID), w1 = Clock(CLOCK_MONOTONIC);
        layerCpu += c1 - c0, layerWall += w1 - w0;
        mzbench::SaveLayerGL();
        c1 = Clock(CLOCK_THREAD_CPUTIME_ID), w1 = Clock(CLOCK_MONOTONIC);
        plain.Frame();
        double c2 = Clock(CLOCK_THREAD_CPUTIME_ID), w2 = Clock(CLOCK_MONOTONIC);
        plainCpu += c2 - c1, plainWall += w2 - w1;
        mzbench::RestoreLayerGL();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["layer_cpu_ms"] = layerCpu / frames * 1e3;
    state.counters["layer_wall_ms"] = layerWall / frames * 1e3;
    state.counters["plain_gl_cpu_ms"] = plainCpu / frames * 1e3;
    state.counters["plain_gl_wall_ms"] = plainWall / frames * 1e3;
    state.counters["cpu_ratio"] = plainCpu > 0 ? layerCpu / plainCpu : 0;
}

} // namespace

BENCHMARK(BM_SpritesAndJapaneseText)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
