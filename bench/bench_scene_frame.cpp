// A crowded stage frame of the scene base with the demo content: Sayuki
// (kept invincible), 40 of her shots, 50 enemies and 5,000 enemy shots, all
// built from the stage-1 properties or as the ship fires them, spread over the
// screen, through the full scene hit checks. Two figures per frame: the CPU
// of move, hit checks and draw queueing; and drawing on the offscreen driver
// with the present, with the GL draw calls it makes. Whatever dies in a frame
// is replaced before the next, so every frame holds the same crowd.
#include "bench/BenchKit.h"
#include "game/actors/CmpJiki.h"
#include "game/actors/CmpShot.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommon.h"
#include "media/av/AVConfig.h"
#include "media/av/DShowControl.h"
#include "media/av/SoundUnit.h"
#include "media/graphics/DGConfig.h"
#include "platform/Random.h"
#include "scene/core/Categories.h"
#include "scene/core/CmpScript.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"
#include "tests/support/OffscreenLayer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kOwnShots = 40;
constexpr int kEnemies = 50;
constexpr int kEnemyShots = 5000;

class BenchStage : public CGStageCommon {
public:
    int ExecEvent(int32_t) override { return 1; }
    CGComponent* BuildEmbeddedComponent(CGProp* prop) override { return ConfigureBossGauge(prop); }
    using CGStage::GetMoveCategory;
};

float Spread(float half)
{
    return (static_cast<float>(MzRand()) / MZ_RAND_MAX * 2.0f - 1.0f) * half;
}

struct Crowd {
    mztest::OffscreenLayer layer;
    BenchStage* stage = nullptr;
    CGProp* shotProp = nullptr;
    bool ready = false;

    bool Open()
    {
        fs::path dir = fs::temp_directory_path() / ("mz_bench_scene_" + std::to_string(::getpid()));
        fs::create_directories(dir / "SaveData");
        fs::current_path(dir);
        fs::create_directory_symlink(fs::path(MZ_RUN_DIR) / "Resource", "Resource");
        if (!layer.Open(800, 480)) return false;
        GetDShowControl()->SetWindow(layer.window, WM_APP + 1);
        GetSoundUnit()->SetWindow(layer.window);
        GetSoundUnit()->Initialize(128);
        CGTarvoState::GetInstance()->Initialize(CHARACTER_SAYUKI);
        stage = new BenchStage();
        if (!stage->Initialize()) return false;
        CGDGConfig dg;
        CGAVConfig av;
        const char* file = "Resource/Stage1/Stage1.cfg";
        if (!dg.Initialize() || !dg.LoadFile(file) || !dg.Exec() || !av.Initialize() || !av.LoadFile(file) || !av.Exec())
            return false;
        if (!stage->ReadPropData("Resource/Stage1/Stage1Prop.cfg")) return false;
        shotProp = CGPropManager::GetInstance()->GetProp("ShotA");
        if (!shotProp || !stage->AppearJiki()) return false;
        for (int i = 0; i < 70; ++i) Frame(true);  // the ship flies in
        ready = true;
        return true;
    }

    // Enemies and enemy shots: the stage-1 shot property (static, drawn with its
    // mesh); the enemies with a shield nothing exhausts.
    void TopUp()
    {
        auto* ship = dynamic_cast<CGCmpJiki*>(stage->GetJiki(0));
        if (ship) ship->SetInvincible(1000);
        for (int n = stage->GetMoveCategory(MOVE_ENEMY)->GetCount(); n < kEnemies; ++n) {
            auto* e = static_cast<CGCmpScript*>(stage->ConfigureEnemy(shotProp, 1));
            e->SetShield(1 << 30);
            e->SetPos(Spread(380.0f), Spread(220.0f), 0.0f);
            stage->Request(MOVE_ENEMY, e);
        }
        for (int n = stage->GetMoveCategory(MOVE_ENESHOT)->GetCount(); n < kEnemyShots; ++n) {
            CGComponent* s = stage->ConfigureEneShot(shotProp, 1);
            s->SetPos(Spread(390.0f), Spread(230.0f), 0.0f);
            stage->Request(MOVE_ENESHOT, s);
        }
        for (int n = stage->GetMoveCategory(MOVE_JIKISHOT)->GetCount(); n < kOwnShots; ++n) {
            auto* s = new CGCmpShot();
            s->Initialize();
            s->SetPos(Spread(300.0f) + 80.0f, Spread(200.0f), 0.0f);
            stage->Request(MOVE_JIKISHOT, s);
        }
    }

    void Frame(bool draw)
    {
        stage->Move(16);
        stage->DrawQueue();
        if (draw) Draw();
        stage->RemoveDeadComponents();
    }

    void Draw()
    {
        layer.layer->StartToDraw();
        stage->Draw(16);
        layer.layer->EndToDraw();
        layer.layer->Flip();
    }
};

Crowd& TheCrowd()
{
    static Crowd crowd;
    if (!crowd.ready && !crowd.Open()) std::abort();
    return crowd;
}

void BM_SceneFrameMoveHitsQueue(benchmark::State& state)
{
    Crowd& c = TheCrowd();
    for (auto _ : state) {
        state.PauseTiming();
        c.TopUp();
        state.ResumeTiming();
        c.stage->Move(16);
        c.stage->DrawQueue();
        state.PauseTiming();
        c.Draw();
        c.stage->RemoveDeadComponents();
        state.ResumeTiming();
    }
    state.counters["enemyShots"] = c.stage->GetMoveCategory(MOVE_ENESHOT)->GetCount();
}
BENCHMARK(BM_SceneFrameMoveHitsQueue)->Unit(benchmark::kMillisecond);

void BM_SceneFrameDraw(benchmark::State& state)
{
    Crowd& c = TheCrowd();
    mzbench::FrameDraws draws;
    for (auto _ : state) {
        state.PauseTiming();
        c.TopUp();
        c.stage->Move(16);
        c.stage->DrawQueue();
        state.ResumeTiming();
        draws.Begin();
        c.Draw();
        state.PauseTiming();
        c.stage->RemoveDeadComponents();
        state.ResumeTiming();
        if (!draws.End(state)) break;
    }
    draws.Report(state);
}
BENCHMARK(BM_SceneFrameDraw)->Unit(benchmark::kMillisecond);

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
    _Exit(0);  // the layer and the sound unit are the process's to drop
}
