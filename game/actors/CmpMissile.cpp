/*
 * Drives a missile that flies, leaves a smoke puff each move and vanishes once outside the play
 * area. Move advances the coordinates with CalculateNextState, then TrailAndClip spawns the puff
 * and does the area test. m_moves counts Move calls, and the one-time X kick keys on it.
 * CGCmpSmartMissile reuses TrailAndClip and DrawMissile but never kicks: it speeds up in X every
 * move and steers its Y velocity. Power is reset to GameRules.MISSILE_POWER by InitMembers,
 * ReleaseMembers and Initialize.
 */
#include "game/actors/CmpMissile.h"

#include <new>

#include "base/LogFile.h"
#include "base/Utils.h"
#include "game/actors/ActorKit.h"
#include "game/actors/CmpMissileSmoke.h"
#include "game/actors/CmpSmartMissile.h"
#include "game/app/GameRules.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/Categories.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kLayer = 13;
// Compared with the count before it is incremented, so the kick lands on the 26th Move call (old
// values 0 to 25).
constexpr int32_t kKickMove = 25;
}  // namespace

CGCmpMissile::CGCmpMissile() : m_moves(0)
{
    CGCmpMissile::InitMembers();
}

CGCmpMissile::~CGCmpMissile() = default;

int CGCmpMissile::InitMembers()
{
    m_missilePower = GameRules.MISSILE_POWER;
    return 1;
}

int CGCmpMissile::ReleaseMembers()
{
    CGComponent::ReleaseMembers();
    m_missilePower = GameRules.MISSILE_POWER;
    return 1;
}

int CGCmpMissile::Initialize()
{
    m_moves = 0;
    // A failed 36-unit cube hit box aborts before the power is reset.
    if (!SetCubeHitBox(this, 36.0f)) return 0;
    m_missilePower = GameRules.MISSILE_POWER;
    return 1;
}

int32_t CGCmpMissile::GetPower()
{
    return m_missilePower;
}

int CGCmpMissile::TrailAndClip(uint32_t ms)
{
    auto* smoke = new (std::nothrow) CGCmpMissileSmoke();
    if (smoke && smoke->Initialize()) {
        // The puff sits 24 units against the sign of X acceleration: with acc -0.6 it goes at
        // x+24, otherwise at x-24 (also when acc is 0).
        const float d = GetAcc(AXIS_X) < 0.0f ? 24.0f : -24.0f;
        smoke->SetPos(GetPos(AXIS_X) + d, GetPos(AXIS_Y), GetPos(AXIS_Z));
        if (!RequestOrDelete(GetStage(), MOVE_EFFECT, smoke, GetMoveCategory(), ms, 0)) {
            PrintError("CGCmpMissile::Move : スモークの出現に失敗しました。\n");
        }
    } else {
        // Covers both a failed allocation (deleting null does nothing) and a failed Initialize.
        delete smoke;
        PrintError("CGCmpMissile::Move : スモークの出現に失敗しました。\n");
    }
    const float x = GetPos(AXIS_X), y = GetPos(AXIS_Y);
    // The play area is ±480 in X and ±280 in Y; x = 481 removes the missile, yet Move still
    // reports success.
    if (x > 480.0f || x < -480.0f || y > 280.0f || y < -280.0f) SetExist(0);
    return 1;
}

int CGCmpMissile::Move(uint32_t ms, float step)
{
    // 12 is added in the direction of the current X velocity; a velocity of exactly 0 gets -12.
    if (m_moves++ == kKickMove) AddVel(AXIS_X, GetVel(AXIS_X) > 0.0f ? 12.0f : -12.0f);
    // On a failed step no smoke is spawned and no area test runs.
    if (!CalculateNextState(step)) return 0;
    return TrailAndClip(ms);
}

int CGCmpMissile::DrawMissile(const char* className)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) {
        PrintMessage("%s::Draw : DGControl インスタンスを取得できませんでした。\n", className);
        return 0;
    }
    if (!ActorDrawObject(dg, StageCommonResources.objMissile, GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z),
                         GetPos(AXIS_RX), GetPos(AXIS_RY), GetPos(AXIS_RZ), GetAlpha255(), 1.0f, 1.0f, 1.0f, 1.0f)) {
        PrintError("CGDrwMissile::Draw : 描画に失敗しました。\n");
        return 0;
    }
    // The frame counter advances on each successful draw, not on each move.
    CountUpFrame();
    return 1;
}

int CGCmpMissile::Draw(uint32_t, float, int32_t)
{
    return DrawMissile("CGCmpMissile");
}

int CGCmpMissile::DrawQueue()
{
    CGStage* stage = GetStage();
    return stage ? stage->RegistDrawQueue(kLayer, this) : 0;
}

CGCmpSmartMissile::CGCmpSmartMissile() = default;

CGCmpSmartMissile::~CGCmpSmartMissile() = default;

int CGCmpSmartMissile::Move(uint32_t ms, float step)
{
    ++m_moves;
    AddVel(AXIS_X, 0.6f);
    const float halfPi = static_cast<float>(GetPI()) / 2.0f;
    const float rz = GetPos(AXIS_RZ);
    // Aims Y velocity at 0 while the heading RZ lies strictly between -π/2 and π/2, else at π; rz
    // = 2.0 exceeds 1.5708, so the target is π.
    const float target = (rz > -halfPi && rz < halfPi) ? 0.0f : static_cast<float>(GetPI());
    VelTo(AXIS_Y, target, 0.01f);
    if (!CalculateNextState(step)) return 0;
    return TrailAndClip(ms);
}

int CGCmpSmartMissile::Draw(uint32_t, float, int32_t)
{
    return DrawMissile("CGCmpSmartMissile");
}
