/*
 * Runs the player shot and its muzzle flash. Initialize gives the shot a 36-unit cube hit box and
 * GameRules.SHOT_POWER as its power. Move shows the flash on the first call only, keyed on
 * m_moves, then steps the motion and removes the shot once it is outside the shot area. Draw
 * counts frames, cycling three object patterns with the Z buffer off, and DrawQueue registers the
 * shot on layer kLayer.
 */
#include "game/actors/CmpShot.h"

#include <new>

#include "base/LogFile.h"
#include "game/actors/ActorKit.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/Categories.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"
#include "scene/kit/Cmp2DAnim.h"

namespace {
constexpr int32_t kLayer = 14;
constexpr int32_t kHitomi = 3;
}  // namespace

// Returns 1 in every case, so Move never fails for want of a flash. The flash copies the shot's
// position and rotation and starts at full alpha with velocity -0.0625, so its alpha reaches zero
// after 16 steps of that velocity.
int AppearShotMuzzleFlash(CGComponent* shot)
{
    // Nothing to show without the pictures.
    if (StageCommonResources.sprMuzzle00 < 0) return 1;
    auto* flash = new (std::nothrow) CGCmp2DAnim();
    if (!flash) return 1;
    flash->Initialize();
    flash->Configure(StageCommonResources.sprMuzzle00, 2.0f, 2.0f, LAYER_ALPHA2D, 16, 4, 4, 1);
    flash->SetPos(shot->GetPos(AXIS_X), shot->GetPos(AXIS_Y), shot->GetPos(AXIS_Z), shot->GetPos(AXIS_RX),
                  shot->GetPos(AXIS_RY), shot->GetPos(AXIS_RZ));
    flash->SetAlpha(1.0f);
    flash->SetAlphaVel(-0.0625f);
    flash->SetAlphaMode(2);
    // The stage's answer is not looked at.
    RequestOrDelete(shot->GetStage(), MOVE_EFFECT, flash, shot->GetMoveCategory(), 0, 0);
    return 1;
}

CGCmpShot::CGCmpShot() : m_moves(0) {}

CGCmpShot::~CGCmpShot() = default;

int CGCmpShot::InitMembers()
{
    return 1;
}

int CGCmpShot::Initialize()
{
    m_moves = 0;
    if (!SetCubeHitBox(this, 36.0f)) return 0;
    if (!SetPower(GameRules.SHOT_POWER)) {
        PrintError("CGCmpShot::Initialize : SetPower()に失敗しました。\n");
        return 0;
    }
    SetAlphaMode(2);
    return 1;
}

int CGCmpShot::AppearMuzzleFlash()
{
    CGTarvoState* state = CGTarvoState::GetInstance();
    // Character kHitomi gets no flash. With no state instance, the flash is shown.
    if (state && state->GetCharacter() == kHitomi) return 1;
    return AppearShotMuzzleFlash(this);
}

int CGCmpShot::Move(uint32_t, float step)
{
    // Post-increment: only the call that sees m_moves at 0 tries the flash, and a failed flash
    // makes that Move fail.
    if (m_moves++ == 0 && !AppearMuzzleFlash()) {
        PrintError("CGCmpShot::Move : マズルフラッシュの出現に失敗しました。\n");
        return 0;
    }
    if (!CalculateNextState(step)) return 0;
    if (IsOutsideShotArea(this)) SetExist(0);
    return 1;
}

int CGCmpShot::Draw(uint32_t, float, int32_t)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) {
        PrintMessage("CGCmpShot::Draw : DGControl インスタンスを取得できませんでした。\n");
        return 0;
    }
    int ok = 0;
    {
        ZBufferOff z(dg);
        // (GetFrame() / 2) % 3 picks the pattern. Frames 0 and 1 give 0, frames 2 and 3 give 1,
        // frames 4 and 5 give 2, and frame 6 goes back to 0.
        ok = ActorDrawObject(dg, Series(StageCommonResources.objShot, (GetFrame() / 2) % 3), GetPos(AXIS_X),
                             GetPos(AXIS_Y), GetPos(AXIS_Z), GetPos(AXIS_RX), GetPos(AXIS_RY), GetPos(AXIS_RZ),
                             GetAlpha255(), 1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (!ok) {
        PrintError("CGDrwShot::Draw : 描画に失敗しました。\n");
        return 0;
    }
    // Counted only after a successful draw, so the pattern moves on with draws, not moves.
    CountUpFrame();
    return 1;
}

int CGCmpShot::DrawQueue()
{
    CGStage* stage = GetStage();
    return stage ? stage->RegistDrawQueue(kLayer, this) : 0;
}
