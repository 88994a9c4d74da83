/*
 * Makes the anger bomb a script component. Initialize gives it a 24-unit cube hit box and the
 * rules' anger-bomb power, and fails if that power cannot be set. Each Move advances its state by
 * the step, then removes it once it is outside the shot area, or otherwise counts a frame.
 * DrawQueue registers it on layer 14, where Draw renders it as a billboard with depth testing off.
 */
#include "game/actors/CmpIkariBomb.h"

#include "base/LogFile.h"
#include "game/actors/ActorKit.h"
#include "game/app/GameRules.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kLayer = 14;
}  // namespace

CGCmpIkariBomb::CGCmpIkariBomb() = default;

CGCmpIkariBomb::~CGCmpIkariBomb() = default;

int CGCmpIkariBomb::InitMembers()
{
    return 1;
}

int CGCmpIkariBomb::Initialize()
{
    SetCubeHitBox(this, 24.0f);
    if (!SetPower(GameRules.IKARI_BOMB_POWER)) {
        PrintError("CGCmpIkariBomb::Initialize : SetPower()に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpIkariBomb::Move(uint32_t, float step)
{
    // A failed state update returns 0 before the area check, so no frame is counted for it.
    if (!CalculateNextState(step)) return 0;
    if (IsOutsideShotArea(this)) {
        SetExist(0);
    } else {
        CountUpFrame();
    }
    return 1;
}

int CGCmpIkariBomb::Draw(uint32_t, float, int32_t)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) {
        // The class names in both lines are the game's own texts.
        PrintError("CGCmpIkariBomb::CGCmpIkariBomb : DGControl インスタンスを取得できませんでした。\n");
        return 0;
    }
    // Depth testing stays off through the guard object for the rest of this function, so the
    // billboard ignores depth.
    ZBufferOff z(dg);
    if (!ActorDrawBillBoard(dg, StageCommonResources.objIkariBomb, GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), 255,
                            1.0f, 1.0f, 1.0f, 1.0f)) {
        PrintError("CGDrwShot::CGCmpIkariBomb : 描画に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpIkariBomb::DrawQueue()
{
    CGStage* stage = GetStage();
    return stage ? stage->RegistDrawQueue(kLayer, this) : 0;
}
