// The cost of the motion blur on the offscreen driver: a 640 x 480 frame of
// 300 sprites drawn straight to the back buffer, against the same frame routed
// through the blur's render targets (idle: routed only; running: with the
// overlay of the last frame), as a configured blur does every frame; with the
// GL draw calls of a frame.
#include "bench/BenchKit.h"
#include "media/graphics/DGControlBody.h"
#include "media/graphics/ScreenMode.h"
#include "tests/support/OffscreenLayer.h"
#include "scene/kit/CmpSpriteEffect.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kW = 640, kH = 480, kSprites = 300;

struct Scene {
    mztest::OffscreenLayer offscreen;
    CDGControlBody* layer = nullptr;
    int sprite = -1;
    int targets[2] = {-1, -1};
    bool ok = false;

    Scene()
    {
        if (!offscreen.Open(kW, kH)) return;
        layer = offscreen.layer;
        std::vector<uint32_t> px(32 * 32, 0xFF80C0FF);
        png_image img{};
        img.version = PNG_IMAGE_VERSION;
        img.width = img.height = 32;
        img.format = PNG_FORMAT_BGRA;
        if (!png_image_write_to_file(&img, "bench_kit.png", 0, px.data(), 0, nullptr)) return;
        int t = layer->AddTextureForSprite("kit", "bench_kit.png", 0, FALSE);
        sprite = layer->AddSprite("s", t, nullptr);
        layer->SetSpriteRect(sprite, 0, 0, 31, 31);
        targets[0] = layer->AddRenderTargetTexture("blur0", kW, kH);
        targets[1] = layer->AddRenderTargetTexture("blur1", kW, kH);
        ok = sprite >= 0 && targets[1] >= 0;
    }
};

Scene& GetScene()
{
    static Scene s;
    return s;
}

// One frame; the blur, when given, draws on its layers around the scene.
void Frame(Scene& s, CGCmpMotionBlur* blur)
{
    s.layer->Clear();
    s.layer->StartToDraw();
    if (blur) blur->Draw(0, 1, 1);
    for (int i = 0; i < kSprites; ++i)
        s.layer->DrawSprite(s.sprite, (i * 37) % kW, (i * 53) % kH, 0xFFFFFFFF, 0.0f);
    if (blur) {
        blur->Draw(0, 1, 24);
        blur->Draw(0, 1, 29);
    }
    s.layer->EndToDraw();
    glFinish();
}

// Arg: 0 straight, 1 routed through idle targets, 2 running with the overlay.
void BM_MotionBlurFrame(benchmark::State& state)
{
    Scene& s = GetScene();
    if (!s.ok) {
        state.SkipWithError("no graphics device");
        return;
    }
    CGCmpMotionBlur blur;
    blur.SetRenderTargets(s.targets[0], s.targets[1]);
    if (state.range(0) == 2) blur.Start(128);
    CGCmpMotionBlur* use = state.range(0) == 0 ? nullptr : &blur;
    Frame(s, use);
    mzbench::FrameDraws draws;
    for (auto _ : state) {
        draws.Begin();
        Frame(s, use);
        if (!draws.End(state)) break;
    }
    draws.Report(state);
}

}  // namespace

BENCHMARK(BM_MotionBlurFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_MAIN();
