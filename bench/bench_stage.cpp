// A stage of N moving components (N = 1,000 and 10,000): CPU time per frame of
// Move (category walk, mover, matrices), of queueing into the draw layers, and
// of walking the 31 draw layers through the graphics layer on SDL's offscreen
// GL. The components draw nothing, so the walk makes no GL draw call: its
// figure is the framework's share of a drawn frame.
#include "media/graphics/DGControl.h"
#include "media/graphics/ScreenMode.h"
#include "platform/Random.h"
#include "tests/support/OffscreenLayer.h"
#include "scene/core/Component.h"
#include "scene/core/Mover.h"
#include "scene/core/Stage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

// One integration step a frame, as a time-chart mover does between its commands.
class StepMover : public CGMover {
public:
    int Mover(uint32_t, float step) override { return m_pComponent->CalculateNextState(step); }
};

// Queued on a lit layer and on the depth-sorted layer; draws nothing itself,
// so the figures are the framework's.
class Mote : public CGComponent {
public:
    int Draw(uint32_t, float, int32_t) override { return 1; }
    int DrawQueue() override
    {
        return GetStage()->RegistDrawQueue(LAYER_3DOBJECT, this) && GetStage()->RegistDrawQueue(LAYER_ALPHAEFFECT, this);
    }
};

struct Scene {
    mztest::OffscreenLayer offscreen;
    std::unique_ptr<CGStage> stage;
    bool ok = false;

    explicit Scene(int count)
    {
        if (!offscreen.Open(kW, kH)) return;
        stage = std::make_unique<CGStage>();
        if (!stage->Initialize()) return;
        ok = true;
        MzSrand(123456);
        for (int i = 0; i < count; ++i) {
            Mote* m = new Mote();
            m->AddMover(new StepMover());
            m->SetCoordType(i % 3);
            m->SetPos(static_cast<float>(MzRand() % 640 - 320), static_cast<float>(MzRand() % 480 - 240), 0.0f);
            m->SetVel(static_cast<float>(MzRand() % 5) * 0.25f, static_cast<float>(MzRand() % 628) * 0.01f, 0.0f, 0.0f,
                      0.0f, 0.02f);
            m->SetDepthKey(static_cast<float>(MzRand() % 1000));
            // Spread over the categories of enemies, their shots and effects.
            static const int32_t kCategories[] = {MOVE_ENEMY, MOVE_ENESHOT, MOVE_EFFECT};
            stage->Request(kCategories[i % 3], m);
        }
    }
    ~Scene()
    {
        stage.reset();
        offscreen.Close();
    }
};

void BM_StageMove(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    if (!scene.ok) {
        state.SkipWithError("no stage: the graphics layer or its debug text window could not be set up");
        return;
    }
    for (auto _ : state) {
        if (!scene.stage->Move(16)) state.SkipWithError("Move failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StageDrawQueue(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    if (!scene.ok) {
        state.SkipWithError("no stage: the graphics layer or its debug text window could not be set up");
        return;
    }
    for (auto _ : state) {
        if (!scene.stage->DrawQueue()) state.SkipWithError("DrawQueue failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The walk of the 31 layers: their render settings on the device, layer 17
// sorted, every queued component's Draw called (and drawing nothing).
void BM_StageLayerWalk(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    if (!scene.ok) {
        state.SkipWithError("no stage: the graphics layer or its debug text window could not be set up");
        return;
    }
    CDGControl* dg = GetDGControl();
    for (auto _ : state) {
        // A fresh queue each frame, as the game builds it: sorting the sorted
        // queue of the last frame again would flatter the sort.
        state.PauseTiming();
        scene.stage->DrawQueue();
        state.ResumeTiming();
        dg->StartToDraw();
        if (!scene.stage->Draw(16)) state.SkipWithError("Draw failed");
        dg->EndToDraw();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Move, queue, the layer walk and removal of the dead, as one application
// frame runs them (with components that draw nothing).
void BM_StageFrame(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    if (!scene.ok) {
        state.SkipWithError("no stage: the graphics layer or its debug text window could not be set up");
        return;
    }
    CDGControl* dg = GetDGControl();
    for (auto _ : state) {
        scene.stage->Move(16);
        scene.stage->DrawQueue();
        dg->StartToDraw();
        scene.stage->Draw(16);
        dg->EndToDraw();
        scene.stage->RemoveDeadComponents();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_StageMove)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageDrawQueue)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageLayerWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
