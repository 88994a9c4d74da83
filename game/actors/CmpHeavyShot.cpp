/*
 * Runs the heavy shot. Its power starts from the game rule and is multiplied by ApplyShotLevel,
 * and its shield from the rule is the number of hits it survives. Its first move shows a muzzle
 * flash before the state step, and any move that leaves it outside the shot area removes it. Each
 * damage command takes one shield point and marks it damaged; at 0 it is marked exploded and
 * removed. Draw shows one of three meshes and advances the frame count.
 */
#include "game/actors/CmpHeavyShot.h"

#include "base/LogFile.h"
#include "game/actors/ActorKit.h"
#include "game/actors/CmpShot.h"
#include "game/app/GameRules.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kLayer = 14;
}  // namespace

CGCmpHeavyShot::CGCmpHeavyShot() : m_moves(0)
{
    CGCmpHeavyShot::InitMembers();
}

CGCmpHeavyShot::~CGCmpHeavyShot() = default;

int CGCmpHeavyShot::InitMembers()
{
    m_heavyPower = GameRules.HEAVY_SHOT_POWER;
    return 1;
}

int CGCmpHeavyShot::ReleaseMembers()
{
    CGComponent::ReleaseMembers();
    m_heavyPower = GameRules.HEAVY_SHOT_POWER;
    return 1;
}

int CGCmpHeavyShot::Initialize()
{
    // Resetting m_moves lets the next Move show the muzzle flash again.
    m_moves = 0;
    // If the hit box of size 36 cannot be set, initialization fails.
    if (!SetCubeHitBox(this, 36.0f)) return 0;
    m_heavyPower = GameRules.HEAVY_SHOT_POWER;
    SetShield(GameRules.HEAVY_SHOT_SHIELD);
    SetAlphaMode(2);
    return 1;
}

int32_t CGCmpHeavyShot::GetPower()
{
    return m_heavyPower;
}

int CGCmpHeavyShot::ApplyShotLevel(int32_t level)
{
    switch (level) {
    // The multiplier applies to whatever power is already held, so calls compound: level 0 twice
    // gives 64 times the rule value.
    case 0: m_heavyPower *= 8; break;
    case 1: m_heavyPower *= 4; break;
    case 2: m_heavyPower *= 2; break;
    default: break;
    }
    return 1;
}

int CGCmpHeavyShot::AppearMuzzleFlash()
{
    return AppearShotMuzzleFlash(this);
}

int CGCmpHeavyShot::Move(uint32_t, float step)
{
    // m_moves++ == 0 is true only on the first move, so later moves skip the flash.
    if (m_moves++ == 0 && !AppearMuzzleFlash()) {
        // The leading B is the game's own text.
        PrintError("BCGCmpHeavyShot::Move : マズルフラッシュの出現に失敗しました。\n");
        return 0;
    }
    if (!CalculateNextState(step)) return 0;
    if (IsOutsideShotArea(this)) SetExist(0);
    return 1;
}

int CGCmpHeavyShot::ExecComSet_Damage(CGComSet*)
{
    if (GetEnableDamaging() == 0) return 1;
    // One hit used per damage command, whatever its value.
    if (m_shield > 0) --m_shield;
    m_damaged = 1;
    // Example: with a shield of 3, the third damage command brings it to 0 and removes the shot.
    if (m_shield <= 0) {
        m_exploded = 1;
        SetExist(0);
    }
    return 1;
}

int CGCmpHeavyShot::Draw(uint32_t, float, int32_t)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) {
        PrintMessage("CGCmpHeavyShot::Draw : DGControl インスタンスを取得できませんでした。\n");
        return 0;
    }
    int ok = 0;
    {
        ZBufferOff z(dg);
        // (frame / 2) % 3 picks meshes 0, 0, 1, 1, 2, 2 and then repeats.
        ok = ActorDrawObject(dg, Series(StageCommonResources.objHeavyShot, (GetFrame() / 2) % 3), GetPos(AXIS_X),
                             GetPos(AXIS_Y), GetPos(AXIS_Z), GetPos(AXIS_RX), GetPos(AXIS_RY), GetPos(AXIS_RZ),
                             GetAlpha255(), 1.0f, 3.0f, 1.0f, 1.0f);
    }
    if (!ok) {
        PrintError("CGDrwShot::Draw : 描画に失敗しました。\n");
        return 0;
    }
    // The frame advances here in Draw, not in Move, so the mesh cycles only while the shot is
    // drawn.
    CountUpFrame();
    return 1;
}

int CGCmpHeavyShot::DrawQueue()
{
    CGStage* stage = GetStage();
    return stage ? stage->RegistDrawQueue(kLayer, this) : 0;
}
