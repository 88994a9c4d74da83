// Scene start with the demo content: from a new scene to its first drawn
// frame, for each character. The scene is the scene base with what stage 1
// reads on top of it (its resource script and its property script), as a
// stage scene does before its first frame; its release is not timed. The
// counters give the GL draw calls of that first frame.
#include "bench/BenchKit.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommon.h"
#include "media/av/AVConfig.h"
#include "media/av/DShowControl.h"
#include "media/av/SoundUnit.h"
#include "media/graphics/DGConfig.h"
#include "tests/support/OffscreenLayer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class StartStage : public CGStageCommon {
public:
    int ExecEvent(int32_t) override { return 1; }
    CGComponent* BuildEmbeddedComponent(CGProp* prop) override { return ConfigureBossGauge(prop); }
    int Initialize() override
    {
        if (!CGStageCommon::Initialize()) return 0;
        CGDGConfig dg;
        CGAVConfig av;
        const char* file = "Resource/Stage1/Stage1.cfg";
        if (!dg.Initialize() || !dg.LoadFile(file) || !dg.Exec()) return 0;
        if (!av.Initialize() || !av.LoadFile(file) || !av.Exec()) return 0;
        return ReadPropData("Resource/Stage1/Stage1Prop.cfg");
    }
};

mztest::OffscreenLayer& Layer()
{
    static mztest::OffscreenLayer layer;
    if (!layer.window) {
        fs::path dir = fs::temp_directory_path() / ("mz_bench_start_" + std::to_string(::getpid()));
        fs::create_directories(dir / "SaveData");
        fs::current_path(dir);
        fs::create_directory_symlink(fs::path(MZ_RUN_DIR) / "Resource", "Resource");
        if (!layer.Open(800, 480)) std::abort();
        GetDShowControl()->SetWindow(layer.window, WM_APP + 1);
        GetSoundUnit()->SetWindow(layer.window);
        GetSoundUnit()->Initialize(128);
    }
    return layer;
}

void BM_SceneStart(benchmark::State& state)
{
    mztest::OffscreenLayer& layer = Layer();
    CGTarvoState::GetInstance()->Initialize(static_cast<int32_t>(state.range(0)));
    mzbench::FrameDraws draws;
    for (auto _ : state) {
        draws.Begin();
        auto* stage = new StartStage();
        if (!stage->Initialize()) std::abort();
        stage->Move(16);
        stage->DrawQueue();
        layer.layer->StartToDraw();
        stage->Draw(16);
        layer.layer->EndToDraw();
        layer.layer->Flip();
        state.PauseTiming();
        delete stage;
        state.ResumeTiming();
        if (!draws.End(state)) break;
    }
    draws.Report(state);
}
BENCHMARK(BM_SceneStart)->ArgName("character")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    fs::path start = fs::current_path();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::path dir = fs::current_path();
    if (dir != start) {
        fs::current_path(start);
        fs::remove_all(dir);
    }
    _Exit(0);
}
