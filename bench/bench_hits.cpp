// 200 turrets whose replicators spawn enemy shots (built from properties, each
// with a time-chart mover) until 5,000 live; then the CPU time per frame of
// the stage's Move plus the hit checks: meshes cleared and filled, the own
// ship and 40 of its shots tested against the enemy-shot and enemy meshes.
#include "media/graphics/DGControl.h"
#include "media/graphics/ScreenMode.h"
#include "platform/Random.h"
#include "tests/support/OffscreenLayer.h"
#include "scene/core/CmpScript.h"
#include "scene/core/HitAreaModel.h"
#include "scene/core/Replicator.h"
#include "scene/core/Stage.h"
#include "scene/script/MTCData.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kW = 640;
constexpr int kH = 480;
constexpr int kTurrets = 200;
constexpr int kShotsEach = 25;  // 200 x 25 = 5,000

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

struct Scene {
    mztest::OffscreenLayer offscreen;
    std::unique_ptr<CGStage> stage;
    bool ok = false;

    Scene()
    {
        if (!offscreen.Open(kW, kH)) return;
        stage = std::make_unique<CGStage>();
        if (!stage->Initialize() || !MakeProps()) return;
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
            r->SetCount(kShotsEach, 1, 1);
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
        stage->Request(MOVE_JIKI, Player(0, -200, 8));
        for (int i = 0; i < 40; ++i) stage->Request(MOVE_JIKISHOT, Player(i * 15.0f - 300.0f, i * 10.0f - 200.0f, 4));
        for (int f = 0; f < 200 && stage->GetMoveCategory(MOVE_ENESHOT)->GetCount() < kTurrets * kShotsEach; ++f) {
            if (!stage->Move(16)) return;
        }
        ok = stage->GetMoveCategory(MOVE_ENESHOT)->GetCount() == kTurrets * kShotsEach;
    }
    static bool MakeProps()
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

void BM_MoveAndHitChecks(benchmark::State& state)
{
    Scene scene;
    if (!scene.ok) {
        state.SkipWithError("the scene could not be set up");
        return;
    }
    CGStage* stage = scene.stage.get();
    for (auto _ : state) {
        stage->Move(16);
        stage->ClearBGMeshes();
        stage->RegistBGMesh(MOVE_ENEMY);
        stage->RegistBGMesh(MOVE_ENESHOT);
        stage->HitCheck(stage->GetMoveCategory(MOVE_JIKI), stage->GetBGMeshOf(MOVE_ENESHOT));
        stage->HitCheck(stage->GetMoveCategory(MOVE_JIKISHOT), stage->GetBGMeshOf(MOVE_ENEMY));
    }
    state.counters["shots"] = static_cast<double>(stage->GetMoveCategory(MOVE_ENESHOT)->GetCount());
}

void BM_HitChecksOnly(benchmark::State& state)
{
    Scene scene;
    if (!scene.ok) {
        state.SkipWithError("the scene could not be set up");
        return;
    }
    CGStage* stage = scene.stage.get();
    for (auto _ : state) {
        stage->ClearBGMeshes();
        stage->RegistBGMesh(MOVE_ENEMY);
        stage->RegistBGMesh(MOVE_ENESHOT);
        stage->HitCheck(stage->GetMoveCategory(MOVE_JIKI), stage->GetBGMeshOf(MOVE_ENESHOT));
        stage->HitCheck(stage->GetMoveCategory(MOVE_JIKISHOT), stage->GetBGMeshOf(MOVE_ENEMY));
    }
}

}  // namespace

BENCHMARK(BM_MoveAndHitChecks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitChecksOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
