// A whole stage of motion from the scene seed, twice: the demo enemy map and
// property script, a mid-boss with its lasers, a ship and its shots hitting
// enemies (so they die and their destruct replicators draw random numbers),
// the depth-sorted layer and every draw. Each frame's positions, matrices and
// draws are hashed; both runs must agree frame for frame, and the last hash
// must be the one this arithmetic has always given: a faster transform, sort
// or reader that moves one bit of one component shows here first.
#include "tests/support/PropKit.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "scene/core/Categories.h"
#include "scene/core/CmpScript.h"
#include "scene/core/EneDispatcher.h"
#include "scene/core/HitAreaModel.h"
#include "scene/core/Mover.h"
#include "scene/core/ReqSheet.h"
#include "scene/core/Stage.h"

namespace {

using mztest::NamedDG;

class Hash {
public:
    void Bytes(const void* p, size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) m_h = (m_h ^ b[i]) * 1099511628211ull;
    }
    template <typename... T>
    void Values(const T&... v)
    {
        (Bytes(&v, sizeof v), ...);
    }
    uint64_t Value() const { return m_h; }
    void Reset() { m_h = 14695981039346656037ull; }

private:
    uint64_t m_h = 14695981039346656037ull;
};

// Hashes every draw the stage's drawers hand over, in draw order.
class HashingDG : public NamedDG {
public:
    Hash draws;
    int draws3d = 0, draws2d = 0;
    int Draw3DObject(int object, int alpha, const D3DXMATRIX* world) override
    {
        ++draws3d;
        draws.Values(object, alpha, *world);
        return 1;
    }
    int Draw3DObject(int object, float x, float y, float z, int alpha, const D3DXMATRIX* world) override
    {
        ++draws3d;
        draws.Values(object, x, y, z, alpha, *world);
        return 1;
    }
    int Draw3DObject(int object, float x, float y, float z, float rx, float ry, float rz, int alpha, float sx, float sy,
                     float sz, float s) override
    {
        ++draws3d;
        draws.Values(object, x, y, z, rx, ry, rz, alpha, sx, sy, sz, s);
        return 1;
    }
    int DrawSprite(int sprite, int pattern, int x, int y, float sx, float sy, float rot, D3DCOLOR colour,
                   float z) override
    {
        ++draws2d;
        draws.Values(sprite, pattern, x, y, sx, sy, rot, colour, z);
        return 1;
    }
    int DrawSprite(int sprite, int x, int y, float sx, float sy, float rot, D3DCOLOR colour, float z) override
    {
        ++draws2d;
        draws.Values(sprite, x, y, sx, sy, rot, colour, z);
        return 1;
    }
    int DrawSprite(int sprite, int pattern, int x, int y, D3DCOLOR colour, float z) override
    {
        ++draws2d;
        draws.Values(sprite, pattern, x, y, colour, z);
        return 1;
    }
    int DrawSprite(int sprite, int x, int y, D3DCOLOR colour, float z) override
    {
        ++draws2d;
        draws.Values(sprite, x, y, colour, z);
        return 1;
    }
};

// One integration step a frame; a ship's shot leaves past the right edge.
class StepMover : public CGMover {
public:
    explicit StepMover(float leaveAt = 1e9f) : m_leaveAt(leaveAt) {}
    int Mover(uint32_t, float step) override
    {
        if (!m_pComponent->CalculateNextState(step)) return 0;
        if (m_pComponent->GetPos(AXIS_X) > m_leaveAt) m_pComponent->SetExist(0);
        return 1;
    }

private:
    float m_leaveAt;
};

// The game's order within Move: every category, then the hit checks, then the
// evaluation of what they did.
class MotionStage : public CGStage {
public:
    int Move(uint32_t ms) override
    {
        if (!MoveAllCategories(ms)) return 0;
        ClearBGMeshes();
        if (RegistBGMesh(MOVE_ENEMY) < 0 || RegistBGMesh(MOVE_ENESHOT) < 0) return 0;
        if (!HitCheck(GetMoveCategory(MOVE_JIKISHOT), GetBGMeshOf(MOVE_ENEMY))) return 0;
        CGComponent* ship = GetJiki(0);
        if (ship && !ExecuteHitCheck(ship, GetBGMeshOf(MOVE_ENESHOT))) return 0;
        if (!EvaluateAllMoveResults()) return 0;
        CountFrame();
        CountUpEventFrame();
        return 1;
    }
};

CGCmpScript* Ship(float x, float y, float half, float power)
{
    auto* c = new CGCmpScript();
    c->Initialize();
    auto* box = new CGHitAreaModelBoundaryBox();
    box->SetBox(-half, -half, -10, half, half, 10);
    c->AddHitAreaModel(box);
    c->SetPos(x, y, 0.0f);
    c->SetShield(1 << 30);
    c->SetEnableDamaging(1);
    c->SetEnableAttacking(1);
    c->SetPower(static_cast<int32_t>(power));
    return c;
}

class StageReplay : public mztest::ErrorLogFixture {
protected:
    struct Run {
        std::vector<uint64_t> frames;
        int maxLive = 0, deaths = 0, draws3d = 0, draws2d = 0;
    };

    Run Play(int frames)
    {
        Run run;
        HashingDG dg;
        SetSceneDGControl(&dg);
        dg.SetDevice(mztest::SharedTestDevice());
        dg.SetViewport(64, 48);
        for (const char* o : {"Enemy1", "EnemyShot1", "EnemyLaser1", "MBoss1", "MBossCore", "Debris1"}) dg.objects[o] = 1;
        dg.sprites = {{"ExplodeS00", 2}, {"Pulse", 3}};
        EXPECT_EQ(CGPropManager::GetInstance()->Initialize(), 1);
        MotionStage stage;
        EXPECT_EQ(stage.Initialize(), 1);
        const std::string data = std::string(MZ_SOURCE_DIR) + "/tests/support/data/";
        EXPECT_EQ(stage.ReadPropData((data + "DemoProp.cfg").c_str()), 1);
        CGEneDispatcher dispatcher;
        dispatcher.Initialize(&stage);
        EXPECT_EQ(dispatcher.ReadData((data + "DemoEneMap.cfg").c_str(), nullptr, nullptr), 1);

        MzSrand(123456);
        // The ship circles; its shots go right three a volley.
        CGCmpScript* ship = Ship(-250, 0, 6, 1);
        ship->SetCoordType(COORD_XYPOLAR);
        ship->SetVel(2.0f, 0.0f, 0.0f);
        ship->SetAcc(0.0f, 0.013f, 0.0f);
        ship->AddMover(new StepMover());
        stage.Request(MOVE_JIKI, ship);

        for (int f = 0; f < frames; ++f) {
            dispatcher.RequestEnemy(stage.GetFrameCount());
            if (f == 240) {
                _ReqSheetComponent sheet;
                sheet.moveCategory = MOVE_ENEMY;
                sheet.propName.Set("MBoss1");
                CGComponent* boss = stage.BuildEnemy(&sheet, 1);
                EXPECT_NE(boss, nullptr);
                if (boss) stage.Request(MOVE_ENEMY, boss);
            }
            if (f % 5 == 0) {
                for (int k = -1; k <= 1; ++k) {
                    CGCmpScript* shot = Ship(ship->GetPos(AXIS_X) + 10, ship->GetPos(AXIS_Y) + 12.0f * k, 4, 6);
                    shot->SetShield(1);
                    shot->SetEnableDamaging(0);
                    shot->SetVel(14.0f, 0.5f * static_cast<float>(k), 0.0f);
                    shot->AddMover(new StepMover(480.0f));
                    stage.Request(MOVE_JIKISHOT, shot);
                }
            }
            EXPECT_EQ(stage.Move(16), 1) << "frame " << f;
            EXPECT_EQ(stage.DrawQueue(), 1) << "frame " << f;
            dg.draws.Reset();
            EXPECT_EQ(stage.Draw(16), 1) << "frame " << f;

            Hash h;
            h.Values(dg.draws.Value());
            int live = 0;
            for (int32_t c = 0; c < stage.GetMoveCategoryCount(); ++c) {
                for (CGComponent* comp = stage.GetMoveCategory(c)->GetHead(); comp; comp = comp->GetNext()) {
                    const CGCoordinate* co = comp->GetCoordinate();
                    for (int32_t a = 0; a < COORD_AXES; ++a) h.Values(co->GetPos(a), co->GetGlobalPos(a), co->GetVel(a));
                    auto* script = dynamic_cast<CGCmpScript*>(comp);
                    h.Values(*co->GetTransformMatrix(), co->GetAlpha(), comp->GetExist(), c,
                             script ? script->GetShield() : -1);
                    ++live;
                    if (comp->GetExist() == 0) ++run.deaths;
                }
            }
            run.maxLive = std::max(run.maxLive, live);
            run.frames.push_back(h.Value());
            stage.RemoveDeadComponents();
        }
        run.draws3d = dg.draws3d;
        run.draws2d = dg.draws2d;
        stage.Release();
        CGPropManager::ReleaseInstance();
        SetSceneDGControl(nullptr);
        return run;
    }
};

TEST_F(StageReplay, AWholeStageFromTheSceneSeedMovesTheSameFrameForFrame)
{
    const int kFrames = 1100;
    const Run first = Play(kFrames);
    const Run second = Play(kFrames);
    ASSERT_EQ(first.frames.size(), static_cast<size_t>(kFrames));
    ASSERT_EQ(second.frames.size(), first.frames.size());
    for (size_t f = 0; f < first.frames.size(); ++f) ASSERT_EQ(first.frames[f], second.frames[f]) << "frame " << f;
    // The run is worth replaying: enemies, shots, lasers and effects on screen,
    // deaths by the ship's shots, and both kinds of drawing.
    EXPECT_GT(first.maxLive, 40);
    EXPECT_GT(first.deaths, 20);
    EXPECT_GT(first.draws3d, 5000);
    EXPECT_GT(first.draws2d, 100);
    EXPECT_EQ(first.frames.back(), 0xb4019dab58a30597ull) << std::hex << first.frames.back();
}

}  // namespace
