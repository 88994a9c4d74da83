// Shared by the tests of the stage actors (ships, weapons, enemies, effects,
// overlays): a game scene reduced to the engine's frame, a
// graphics layer that writes down every draw the actors ask for, resource
// indices that name themselves in those lines, scripted keys, and a count of
// the random draws an operation made.
#pragma once
#include "game/actors/ActorKit.h"
#include "game/actors/CmpJiki.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommon.h"
#include "game/scenes/StageCommonResources.h"
#include "media/graphics/ScreenMode.h"
#include "media/input/DIControl.h"
#include "platform/Random.h"
#include "tests/support/InputKit.h"
#include "tests/support/RecordingLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace actorstage {

using mztest::Format;

// Every draw as a line: "obj <index> @x,y,z r rx,ry,rz a<alpha> s sx,sy,sz o<overall>" and so on.
class ActorDG : public mztest::RecordingDG {
public:
    int failDraws = 0;
    int Draw3DObject(int object, float x, float y, float z, float rx, float ry, float rz, int alpha, float sx, float sy,
                     float sz, float scale) override
    {
        draws.push_back(Format("obj %d @%g,%g,%g r%g,%g,%g a%d s%g,%g,%g o%g cull%d z%d am%d", object, x, y, z, rx, ry, rz,
                            alpha, sx, sy, sz, scale, cull, zbuffer, alphaMode));
        return failDraws ? 0 : 1;
    }
    int DrawBillBoard(int object, float x, float y, float z, int alpha, float sx, float sy, float sz,
                      float scale) override
    {
        draws.push_back(Format("bill %d @%g,%g,%g a%d s%g,%g,%g o%g z%d", object, x, y, z, alpha, sx, sy, sz, scale, zbuffer));
        return failDraws ? 0 : 1;
    }
    int DrawSprite(int sprite, int x, int y, float rotation, float sx, float sy, D3DCOLOR colour, float z) override
    {
        draws.push_back(Format("spr %d @%d,%d r%g s%gx%g c%08X d%g z%d", sprite, x, y, rotation, sx, sy, colour, z, zbuffer));
        return failDraws ? 0 : 1;
    }
    int DrawSpriteNumber(int first, int x, int y, int step, int64_t value, int digits, BOOL zeroFill, D3DCOLOR colour,
                         float z) override
    {
        draws.push_back(Format("num %d @%d,%d step%d v%lld n%d zf%d c%08X", first, x, y, step, static_cast<long long>(value),
                            digits, zeroFill, colour));
        (void)z;
        return 1;
    }
    // Lines that start with the prefix.
    std::vector<std::string> With(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& d : draws)
            if (d.rfind(prefix, 0) == 0) out.push_back(d);
        return out;
    }
};

class ActorDGScope {
public:
    ActorDGScope() { SetSceneDGControl(&dg); }
    ~ActorDGScope() { SetSceneDGControl(nullptr); }
    ActorDG dg;
};

// A game scene with only the engine's frame: no script, no hit checks, no
// ship replacement. The test decides the ship.
class TestStage : public CGStageCommon {
public:
    int Initialize() override { return CGStage::Initialize(); }
    int Move(uint32_t ms) override { return CGStage::Move(ms); }
    int ExecEvent(int32_t) override { return 1; }
    void SetJiki(CGComponent* ship) { m_pJiki = ship; }
    // The motion-blur requests the actors make, as "start a" and "set t,s,stop".
    int StartMotionBlur(int32_t alpha) override
    {
        blur.push_back("start " + std::to_string(alpha));
        return 1;
    }
    int SetMotionBlur(int32_t target, int32_t step, int32_t stop) override
    {
        blur.push_back("set " + std::to_string(target) + "," + std::to_string(step) + "," + std::to_string(stop));
        return 1;
    }
    std::vector<std::string> blur;
};

// Resource indices that say what they are: sprites from 1000, 3D objects
// from 2000, sounds from 3000, in the order of the resource table.
inline void NameResources()
{
    StageCommonResources = _StageCommonResources();
    int32_t spr = 1000, obj = 2000, wav = 3000;
    _StageCommonResources& r = StageCommonResources;
#define MZ_T_WAV(n) r.wav##n = wav++;
#define MZ_T_SPR(n) r.spr##n = spr++;
#define MZ_T_OBJ(n) r.obj##n = obj++;
#define MZ_T_CWAV(n, m) r.wav##n = wav++;
#define MZ_T_CSPR(n, m) r.spr##n = spr++;
#define MZ_T_COBJ(n, m) r.obj##n = obj++;
    MZ_COMMON_WAVS(MZ_T_WAV)
    MZ_COMMON_SPRITES(MZ_T_SPR)
    MZ_COMMON_OBJECTS(MZ_T_OBJ)
    MZ_CHARACTER_WAVS(MZ_T_CWAV)
    MZ_CHARACTER_SPRITES(MZ_T_CSPR)
    MZ_CHARACTER_OBJECTS(MZ_T_COBJ)
#undef MZ_T_WAV
#undef MZ_T_SPR
#undef MZ_T_OBJ
#undef MZ_T_CWAV
#undef MZ_T_CSPR
#undef MZ_T_COBJ
}

// Keys of the logical buttons: 0 'Z', 1 'X', 2 'C'.
inline void SetUpInput()
{
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    g_DIControl.InitJoystick(mztest::NoJoystick());
    const uint8_t none[DI_BUTTON_MAX] = {};
    g_DIControl.SetKeyAssign(VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, none);
    g_DIControl.SetJoyAssign(mztest::Assign({{0, 'Z'}, {1, 'X'}, {2, 'C'}}));
    ClearForcedKeys();
    g_DIControl.Poll();
    g_DIControl.Poll();
}

// Held keys of one frame.
struct Keys {
    bool shot = false, turn = false, blade = false, up = false, down = false, left = false, right = false;
};

inline void PollKeys(const Keys& k)
{
    ClearForcedKeys();
    if (k.shot) SetForcedKeyState('Z', true);
    if (k.turn) SetForcedKeyState('X', true);
    if (k.blade) SetForcedKeyState('C', true);
    if (k.up) SetForcedKeyState(VK_UP, true);
    if (k.down) SetForcedKeyState(VK_DOWN, true);
    if (k.left) SetForcedKeyState(VK_LEFT, true);
    if (k.right) SetForcedKeyState(VK_RIGHT, true);
    g_DIControl.Poll();
}

// How many numbers the generator gave since it was seeded with `seed`: the
// next three numbers are looked up in a fresh sequence.
inline int DrawsSince(uint32_t seed)
{
    const int a = MzRand(), b = MzRand(), c = MzRand();
    MzSrand(seed);
    std::vector<int> seq;
    for (int i = 0; i < 5000; ++i) seq.push_back(MzRand());
    for (size_t i = 0; i + 2 < seq.size(); ++i)
        if (seq[i] == a && seq[i + 1] == b && seq[i + 2] == c) return static_cast<int>(i);
    return -1;
}

inline int CountIn(CGStage& stage, int32_t category)
{
    int n = 0;
    for (CGComponent* c = stage.GetMoveCategory(category)->GetHead(); c; c = c->GetNext())
        if (c->GetExist()) ++n;
    return n;
}

template <class T>
std::vector<T*> All(CGStage& stage, int32_t category)
{
    std::vector<T*> out;
    for (CGComponent* c = stage.GetMoveCategory(category)->GetHead(); c; c = c->GetNext())
        if (auto* t = dynamic_cast<T*>(c); t && c->GetExist()) out.push_back(t);
    return out;
}

// Sounds played, as "index/loop" lines.
inline std::vector<std::string>& Played()
{
    static std::vector<std::string> played;
    return played;
}
inline void ListenToSounds(int32_t sound, int32_t loop)
{
    Played().push_back(std::to_string(sound) + "/" + std::to_string(loop));
}
inline int PlayCount(int32_t sound)
{
    int n = 0;
    for (const auto& p : Played())
        if (p.rfind(std::to_string(sound) + "/", 0) == 0) ++n;
    return n;
}

// The scene, the recording layer, the rules and the run state of one test.
class ActorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameRules();
        CGScreenMode* s = GetScreenMode();
        s->SetSurfaceWidth(800);
        s->SetSurfaceHeight(480);
        NameResources();
        state = CGTarvoState::GetInstance();
        ASSERT_NE(state, nullptr);
        state->Initialize(1);
        SetUpInput();
        Played().clear();
        SetActorSoundListener(&ListenToSounds);
        MzSrand(123456);
        ASSERT_EQ(stage.Initialize(), 1);
    }
    void TearDown() override
    {
        stage.Release();
        ClearForcedKeys();
        SetActorSoundListener(nullptr);
    }

    // One frame in the application's order: input, move, queue, draw, then
    // removal of the dead, which empties the queues. A move may delete a slave
    // (Zounds losing an option), so no queue may outlive its frame.
    void Frame(const Keys& keys = {})
    {
        PollKeys(keys);
        ASSERT_EQ(stage.Move(16), 1);
        Redraw();
    }

    // The end of a frame without a move: queue, draw, removal of the dead.
    void Redraw()
    {
        ASSERT_EQ(stage.DrawQueue(), 1);
        DrawLayers();
        ASSERT_EQ(stage.RemoveDeadComponents(), 1);
    }

    // The stage's draw over the recording layer (which has no device for the
    // viewport): each layer's depth and culling, each component's alpha mode.
    void DrawLayers()
    {
        for (int32_t l = 0; l < stage.GetDrawLayerCount(); ++l) {
            const DrawLayerState* st = GetDrawLayerState(l);
            const auto* q = stage.GetDrawQueue(l);
            if (!st || !q) continue;
            for (size_t i = 0; i < q->size(); ++i) {
                CGComponent* c = (*q)[i];
                if (!c || c->GetExist() != 1) continue;
                layer.dg.SetZBufferMode(st->depth);
                layer.dg.SetCullMode(st->cull);
                layer.dg.SetAlphaMode(c->GetAlphaMode());
                c->Draw(16, 1.0f, l);
            }
        }
    }

    // The ship as the scene brings it in: 60 frames of slowing flight to X -120.
    template <class Ship>
    Ship* BringIn(float rx = -1.2f)
    {
        auto* ship = new Ship();
        ship->Initialize();
        const float v0[6] = {80, 0, 0, 0, 0, 0}, target[6] = {-120, 0, 0, rx, 0, 0}, v1[6] = {};
        ship->SetFrameInCondition(60, v0, target, v1);
        ship->GetCoordinate()->PrepareLocalTransformMatrix();
        ship->SetJikiState(JIKI_APPEAR);
        EXPECT_EQ(stage.Request(MOVE_JIKI, ship), 1);
        stage.SetJiki(ship);
        return ship;
    }

    ActorDGScope layer;
    TestStage stage;
    CGTarvoState* state = nullptr;
};

}  // namespace actorstage
