// 200 turrets whose replicators spawn enemy shots (built from properties, each
// with a time-chart mover and a sprite) until 5,000 live; then the CPU time
// per frame of the stage's Move plus the hit checks (meshes cleared and
// filled, the own ship and 40 of its shots tested against the enemy-shot and
// enemy meshes), of the hit checks with the filling, of the checks alone, of
// the filling alone, and of the whole frame: move, hits,
// queue, the sorted draw on the offscreen driver and the removal of the dead,
// with the turrets firing on and every shot dying after 125 frames, so about
// 40 shots are born and 40 die each frame around 5,000 live. The whole frame
// has the game's stage camera, so every live shot lies in front of the eye and
// is drawn; its counters give the GL draw calls and the sprites they drew.
#include "bench/BenchKit.h"
#include "media/graphics/DGControl.h"
#include "media/graphics/ScreenMode.h"
#include "platform/Random.h"
#include "tests/support/OffscreenLayer.h"
#include "scene/core/CmpScript.h"
#include "scene/core/HitAreaModel.h"
#include "scene/core/Replicator.h"
#include "scene/core/Stage.h"
#include "scene/kit/CmpCamera.h"
#include "scene/script/ComSet.h"
#include "scene/script/DrawerDesc.h"
#include "scene/script/MTCData.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"

#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kW = 640;
constexpr int kH = 480;
constexpr int kTurrets = 200;
constexpr int kShotsEach = 25;  // 200 x 25 = 5,000
constexpr int kShotLife = 125;  // frames; one shot each 5 frames a turret keeps 25 alive

void AddBox(CGProp* prop, float half)
{
    auto* m = new CGHitAreaModelBoundaryBox();
    m->SetBox(-half, -half, -10, half, half, 10);
    prop->SetHitAreaModel(0, m);
}

CGCmpScript* Player(float x, float y, float half)
{
    auto* c = new CGCmpScript();
    c->Initialize();
    auto* m = new CGHitAreaModelBoundaryBox();
    m->SetBox(-half, -half, -10, half, half, 10);
    c->AddHitAreaModel(m);
    c->SetPos(x, y, 0.0f);
    c->SetShield(1 << 30);
    c->SetEnableDamaging(1);
    c->SetEnableAttacking(1);
    c->SetPower(1);
    return c;
}

// A folder of its own for the sprite's picture, removed with everything in it
// when the scene ends.
struct TempFolder {
    std::filesystem::path dir;
    TempFolder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "mz_bench_hits_XXXXXX").string();
        if (mkdtemp(name.data())) dir = name;
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

struct Scene {
    TempFolder folder;  // outlives the layer, which may read the picture again
    mztest::OffscreenLayer offscreen;
    std::unique_ptr<CGStage> stage;
    bool ok = false;

    // Steady: turrets fire for ever and shots die of age, so shots are born
    // and die every frame; otherwise 25 volleys and the shots live on.
    explicit Scene(bool steady = false)
    {
        if (!offscreen.Open(kW, kH)) return;
        stage = std::make_unique<CGStage>();
        if (!stage->Initialize() || !MakeSprite(offscreen.layer) || !MakeProps(steady)) return;
        MzSrand(4242);
        for (int i = 0; i < kTurrets; ++i) {
            _ReqSheetComponent sheet;
            sheet.moveCategory = MOVE_ENEMY;
            sheet.propName.Set("Turret");
            sheet.coordinate.SetPos(AXIS_X, static_cast<float>(MzRand() % 600 - 300));
            sheet.coordinate.SetPos(AXIS_Y, static_cast<float>(MzRand() % 440 - 220));
            CGComponent* turret = stage->BuildEnemy(&sheet, 1);
            if (!turret) return;
            auto* r = new CGEneShotReplicator();
            if (steady) {
                r->SetCount(1 << 30, kShotLife / kShotsEach, 1);
            } else {
                r->SetCount(kShotsEach, 1, 1);
            }
            r->SetPropName("Shot");
            r->SetMoveCategory(MOVE_ENESHOT);
            const float vel[6] = {static_cast<float>(MzRand() % 100) * 0.004f - 0.2f,
                                  static_cast<float>(MzRand() % 100) * 0.004f - 0.2f, 0, 0, 0, 0};
            const float turn[6] = {0.01f, -0.01f, 0, 0, 0, 0};
            r->SetBaseVel(vel);
            r->SetStepVel(turn);
            turret->AddReplicator(r);
            if (!stage->Request(MOVE_ENEMY, turret)) return;
        }
        if (steady && !RequestCamera()) return;
        stage->Request(MOVE_JIKI, Player(0, -200, 8));
        for (int i = 0; i < 40; ++i) stage->Request(MOVE_JIKISHOT, Player(i * 15.0f - 300.0f, i * 10.0f - 200.0f, 4));
        if (steady) {
            for (int f = 0; f < kShotLife + 10; ++f) {
                if (!stage->Move(16)) return;
                stage->RemoveDeadComponents();
            }
            const int32_t live = stage->GetMoveCategory(MOVE_ENESHOT)->GetCount();
            ok = live > kTurrets * kShotsEach * 9 / 10 && live <= kTurrets * kShotsEach + kTurrets;
            return;
        }
        for (int f = 0; f < 200 && stage->GetMoveCategory(MOVE_ENESHOT)->GetCount() < kTurrets * kShotsEach; ++f) {
            if (!stage->Move(16)) return;
        }
        ok = stage->GetMoveCategory(MOVE_ENESHOT)->GetCount() == kTurrets * kShotsEach;
    }
    // The camera of the game's stages: the eye 640 in front of the play
    // plane, looking at its centre.
    bool RequestCamera()
    {
        auto* camera = new CGCmpCamera();
        if (camera->Initialize() && camera->SetEye(0.0f, 15.0f, 640.0f) && camera->SetTarget(0.0f, 0.0f, 0.0f) &&
            camera->SetUp(0.0f, 1.0f, 0.0f) &&
            camera->SetPers(45.0f, static_cast<float>(kW) / static_cast<float>(kH), 1.0f, 10000.0f) &&
            stage->Request(MOVE_CAMERA, camera))
            return true;
        delete camera;
        return false;
    }
    // An 8 x 8 sprite "Dot" for the shots, from a PNG written on the spot.
    bool MakeSprite(CDGControlBody* layer)
    {
        if (folder.dir.empty()) return false;
        const std::string file = (folder.dir / "dot.png").string();
        std::vector<uint32_t> px(8 * 8, 0xFFFFC040u);
        png_image img{};
        img.version = PNG_IMAGE_VERSION;
        img.width = img.height = 8;
        img.format = PNG_FORMAT_BGRA;
        if (!png_image_write_to_file(&img, file.c_str(), 0, px.data(), 0, nullptr)) return false;
        const int t = layer->AddTextureForSprite("dot", file.c_str(), 0, FALSE);
        const int s = layer->AddSprite("Dot", t, nullptr);
        return s >= 0 && layer->SetSpriteRect(s, 0, 0, 7, 7) && layer->SetSpriteCenter(s, 4, 4);
    }
    static bool MakeProps(bool steady)
    {
        CGPropManager* m = CGPropManager::GetInstance();
        if (!m || !m->Initialize()) return false;
        CGProp* shot = m->GetPropByIndex(m->AddProp("Shot"));
        CGProp* turret = m->GetPropByIndex(m->AddProp("Turret"));
        if (!shot || !turret) return false;
        shot->SetType(Prop_Script);
        turret->SetType(Prop_Script);
        m->AddMoverDesc(m->GetPropIndex("Shot"), "ShotMove");
        m->GetMoverDescByIndex(m->AddMoverDesc("ShotMove"))->ConfigureTimeChart("ShotChart");
        CGMTCData* chart = m->GetMTCDataByIndex(m->AddMTCData("ShotChart"));
        chart->SetClipAreaX(-100000, 100000);
        chart->SetClipAreaY(-100000, 100000);
        if (steady) {
            CGFrameDesc at;
            at.SetStartFrame(kShotLife);
            at.SetEndFrameSpec(EndFrame_Single);
            chart->AddComSet(at, CGComSet::CreateSetExist(CGRndBOOL(0, 0, 0)));
            m->AddDrawerDesc(m->GetPropIndex("Shot"), "ShotDot");
            CGDrawerDesc* dot = m->GetDrawerDescByIndex(m->AddDrawerDesc("ShotDot"));
            dot->SetType(DrawerDesc_2DAnim);
            dot->SetPatternName("Dot");
            dot->SetScale(1, 1, 1, 1);
            dot->AddLayer(LAYER_ALPHAEFFECT);
        }
        AddBox(shot, 3);
        shot->SetEnableAttacking(1);
        shot->SetEnableDamaging(0);
        shot->SetPower(1);
        AddBox(turret, 12);
        turret->SetShield(1 << 30);
        turret->SetEnableDamaging(1);
        m->NameResolve();
        return true;
    }
    ~Scene()
    {
        stage.reset();
        CGPropManager::ReleaseInstance();
        offscreen.Close();
    }
};

// The scene's stage, or null when it could not be set up.
CGStage* Ready(Scene& scene, benchmark::State& state)
{
    if (scene.ok) return scene.stage.get();
    state.SkipWithError("the scene could not be set up");
    return nullptr;
}

// The meshes cleared and filled from the enemy and enemy-shot categories.
void FillMeshes(CGStage* stage)
{
    stage->ClearBGMeshes();
    stage->RegistBGMesh(MOVE_ENEMY);
    stage->RegistBGMesh(MOVE_ENESHOT);
}

// The own ship against the enemy shots, its shots against the enemies.
void CheckHits(CGStage* stage)
{
    stage->HitCheck(stage->GetMoveCategory(MOVE_JIKI), stage->GetBGMeshOf(MOVE_ENESHOT));
    stage->HitCheck(stage->GetMoveCategory(MOVE_JIKISHOT), stage->GetBGMeshOf(MOVE_ENEMY));
}

void BM_MoveAndHitChecks(benchmark::State& state)
{
    Scene scene;
    CGStage* stage = Ready(scene, state);
    if (!stage) return;
    for (auto _ : state) {
        stage->Move(16);
        FillMeshes(stage);
        CheckHits(stage);
    }
    state.counters["shots"] = static_cast<double>(stage->GetMoveCategory(MOVE_ENESHOT)->GetCount());
}

void BM_HitChecksOnly(benchmark::State& state)
{
    Scene scene;
    CGStage* stage = Ready(scene, state);
    if (!stage) return;
    for (auto _ : state) {
        FillMeshes(stage);
        CheckHits(stage);
    }
}

// The checks alone against meshes filled once: they change no mesh, and the
// hits only wear down shields of 2^30.
void BM_ChecksOnly(benchmark::State& state)
{
    Scene scene;
    CGStage* stage = Ready(scene, state);
    if (!stage) return;
    FillMeshes(stage);
    for (auto _ : state) CheckHits(stage);
}

// The filling alone, without the checks that read the meshes.
void BM_FillMeshesOnly(benchmark::State& state)
{
    Scene scene;
    CGStage* stage = Ready(scene, state);
    if (!stage) return;
    for (auto _ : state) {
        FillMeshes(stage);
    }
    CGBGMesh* mesh = stage->GetBGMeshOf(MOVE_ENESHOT);
    int64_t filed = 0;
    for (int32_t r = 0; r < mesh->GetRowCount(); ++r) {
        for (int32_t c = 0; c < mesh->GetColumnCount(); ++c) filed += mesh->GetCellCount(c, r);
    }
    state.counters["shot_entries"] = static_cast<double>(filed);
}

// The frame as the application runs it with shots being born and dying.
void BM_ShotsFrame(benchmark::State& state)
{
    Scene scene(true);
    if (!scene.ok) {
        state.SkipWithError("the steady scene could not be set up");
        return;
    }
    CGStage* stage = scene.stage.get();
    CDGControl* dg = GetDGControl();
    int64_t born = 0;
    mzbench::FrameDraws draws;
    for (auto _ : state) {
        draws.Begin();
        const int32_t before = stage->GetMoveCategory(MOVE_ENESHOT)->GetCount();
        stage->Move(16);
        born += stage->GetMoveCategory(MOVE_ENESHOT)->GetCount() - before;
        FillMeshes(stage);
        CheckHits(stage);
        stage->DrawQueue();
        dg->StartToDraw();
        stage->Draw(16);
        dg->EndToDraw();
        stage->RemoveDeadComponents();
        if (!draws.End(state)) break;
    }
    state.counters["shots"] = static_cast<double>(stage->GetMoveCategory(MOVE_ENESHOT)->GetCount());
    state.counters["born_per_frame"] = static_cast<double>(born) / static_cast<double>(state.iterations());
    draws.Report(state);
    // Two triangles a sprite.
    state.counters["sprites_drawn"] = state.counters["draws_vertices"] / 6;
}

}  // namespace

BENCHMARK(BM_ShotsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveAndHitChecks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitChecksOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChecksOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillMeshesOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
