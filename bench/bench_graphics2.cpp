// One game-like 2D frame: 2,000 sprites and 40 lines of Japanese text drawn
// through the graphics layer, against the best plain GL for the same picture
// (checked pixel for pixel before the timing): one draw for the sprites and
// one for the text. Both sides lay every line out each frame from the same
// glyph cache, as the layer must; only the glyph pictures are made once. The
// counters give each side's main-thread CPU, wall time and GL draw calls per
// frame and the ratio of the CPU times.
#include "bench/BenchKit.h"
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

// The sheet's pixels: opaque, every one different from its neighbours.
std::vector<uint32_t> SheetPixels()
{
    std::vector<uint32_t> px(256 * 256);
    for (int i = 0; i < 256 * 256; ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    return px;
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
        std::vector<uint32_t> px = SheetPixels();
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

// The best plain GL for the same picture: the layer's textures, states and
// projection, the sprites in one draw from the sheet and the text lines laid
// out each frame from the same glyph cache and drawn in one draw from its
// page. Colours are white throughout, so they are the current colour.
struct Plain {
    GLuint sheet = 0, glyphs = 0;
    CFontRaster font;
    std::vector<float> sprites, text;  // x, y, u, v per vertex; their room kept

    // The line's quads at (8, y) from the font's glyph cache, appended.
    void LayOut(int y)
    {
        const size_t len = std::strlen(kLine);
        size_t pos = 0;
        int x = 8;
        const float inv = 1.0f / CGlyphAtlas::kPageSize;
        while (pos < len) {
            const GlyphInfo g = font.NextGlyph(kLine, len, pos);
            if (g.width > 0) {
                float x1 = static_cast<float>(x + g.left), y1 = static_cast<float>(y + g.top);
                float x2 = x1 + static_cast<float>(g.width), y2 = y1 + static_cast<float>(g.height);
                float u1 = (static_cast<float>(g.x) + 0.5f) * inv, v1 = (static_cast<float>(g.y) + 0.5f) * inv;
                float u2 = (static_cast<float>(g.x + g.width) + 0.5f) * inv;
                float v2 = (static_cast<float>(g.y + g.height) + 0.5f) * inv;
                const float q[24] = {x1, y1, u1, v1, x2, y1, u2, v1, x1, y2, u1, v2,
                                     x1, y2, u1, v2, x2, y1, u2, v1, x2, y2, u2, v2};
                text.insert(text.end(), q, q + 24);
            }
            x += g.advance;
        }
    }

    Plain()
    {
        glGenTextures(1, &sheet);
        Upload(sheet, 256, SheetPixels().data(), GL_REPEAT);
        font.Create(14, 0, 400, false, "ＭＳ ゴシック");
        LayOut(0);  // rasterises the glyphs into the cache once
        text.clear();
        std::vector<uint32_t> atlas(CGlyphAtlas::kPageSize * CGlyphAtlas::kPageSize);
        const auto& page = font.GetAtlas().GetPage(0);
        for (size_t i = 0; i < atlas.size(); ++i) atlas[i] = static_cast<uint32_t>(page.alpha[i]) << 24 | 0xFFFFFF;
        glGenTextures(1, &glyphs);
        Upload(glyphs, CGlyphAtlas::kPageSize, atlas.data(), GL_CLAMP_TO_EDGE);
    }
    ~Plain()
    {
        glDeleteTextures(1, &sheet);
        glDeleteTextures(1, &glyphs);
    }
    static void Upload(GLuint t, int size, const uint32_t* px, GLint wrap)
    {
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_BGRA, GL_UNSIGNED_BYTE, px);
    }
    static void Draw(const std::vector<float>& v)
    {
        glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), v.data());
        glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), v.data() + 2);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 4));
    }
    void Frame()
    {
        mzbench::LayerScreenStates(kW, kH);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        sprites.resize(static_cast<size_t>(kSprites) * 24);
        float* p = sprites.data();
        for (int i = 0; i < kSprites; ++i, p += 24) {
            float x = static_cast<float>(SpriteX(i) - 16), y = static_cast<float>(SpriteY(i) - 16);
            float u1 = (static_cast<float>(i % 8 * 32) + 0.5f) / 256, v1 = (static_cast<float>(i / 8 % 8 * 32) + 0.5f) / 256;
            float u2 = u1 + 32.0f / 256, v2 = v1 + 32.0f / 256;
            const float q[24] = {x,      y,      u1, v1, x + 32, y,      u2, v1, x,      y + 32, u1, v2,
                                 x,      y + 32, u1, v2, x + 32, y,      u2, v1, x + 32, y + 32, u2, v2};
            std::copy(q, q + 24, p);
        }
        glBindTexture(GL_TEXTURE_2D, sheet);
        Draw(sprites);
        // The text over everything, both faces drawn.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        text.clear();
        for (int l = 0; l < kLines; ++l) LayOut(l * 15);
        glBindTexture(GL_TEXTURE_2D, glyphs);
        Draw(text);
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
    const std::vector<uint32_t> layerPixels = s.offscreen.Pixels();
    mzbench::SaveLayerGL();
    Plain plain;
    plain.Frame();
    const bool same = s.offscreen.Pixels() == layerPixels;
    mzbench::RestoreLayerGL();
    if (!same) {
        state.SkipWithError("plain GL draws another picture");
        return;
    }
    double layerCpu = 0, layerWall = 0, plainCpu = 0, plainWall = 0;
    mzbench::FrameDraws layerDraws, plainDraws;
    for (auto _ : state) {
        double c0 = mzbench::ThreadCpuSeconds(), w0 = mzbench::WallSeconds();
        layerDraws.Begin();
        LayerFrame(s);
        double c1 = mzbench::ThreadCpuSeconds(), w1 = mzbench::WallSeconds();
        layerCpu += c1 - c0, layerWall += w1 - w0;
        if (!layerDraws.End(state)) break;
        mzbench::SaveLayerGL();
        c1 = mzbench::ThreadCpuSeconds(), w1 = mzbench::WallSeconds();
        plainDraws.Begin();
        plain.Frame();
        double c2 = mzbench::ThreadCpuSeconds(), w2 = mzbench::WallSeconds();
        plainCpu += c2 - c1, plainWall += w2 - w1;
        mzbench::RestoreLayerGL();
        if (!plainDraws.End(state)) break;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["layer_cpu_ms"] = layerCpu / frames * 1e3;
    state.counters["layer_wall_ms"] = layerWall / frames * 1e3;
    state.counters["plain_cpu_ms"] = plainCpu / frames * 1e3;
    state.counters["plain_wall_ms"] = plainWall / frames * 1e3;
    state.counters["cpu_ratio"] = plainCpu > 0 ? layerCpu / plainCpu : 0;
    layerDraws.Report(state, "layer_draws");
    plainDraws.Report(state, "plain_draws");
}

} // namespace

BENCHMARK(BM_SpritesAndJapaneseText)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
