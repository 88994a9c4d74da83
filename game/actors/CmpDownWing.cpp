/*
 * Moves a falling wing. Initialize places it at the origin and turns off both damaging and
 * attacking. Move pulls it down by 0.2 per move on Y and removes it once it drops below -300. Draw
 * billboards one of three wing frames on layer 14 and the debug info on the debug layer.
 */
#include "game/actors/CmpDownWing.h"

#include "game/actors/ActorKit.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/Categories.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kLayer = 14;
}  // namespace

CGCmpDownWing::CGCmpDownWing() = default;

CGCmpDownWing::~CGCmpDownWing() = default;

int CGCmpDownWing::Initialize()
{
    if (!CGComponent::Initialize()) return 0;
    SetPos(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    SetEnableDamaging(0);
    SetEnableAttacking(0);
    return 1;
}

int CGCmpDownWing::Move(uint32_t, float step)
{
    // The acceleration is set again on each move, before the step integrates it.
    if (!SetAcc(AXIS_Y, -0.2f)) return 0;
    // Marked dead below -300, yet it still falls in this move.
    if (GetPos(AXIS_Y) < -300.0f) SetExist(0);
    CalculateNextState(step);
    CountUpFrame();
    return 1;
}

int CGCmpDownWing::Draw(uint32_t, float, int32_t layer)
{
    if (layer == LAYER_DEBUG) return DrawDebugInfo3D();
    CDGControl* dg = GetSceneDGControl();
    if (!dg || layer != kLayer) return 1;
    // The index changes every 4 frames and runs 0, 1, 2, 1; for example frame 8 gives (8 / 4) % 4
    // = 2, so kFlap[2] = 2.
    static const int32_t kFlap[4] = {0, 1, 2, 1};
    ZBufferOff z(dg);
    ActorDrawBillBoard(dg, Series(StageCommonResources.objJiki_Wing, kFlap[(GetFrame() / 4) % 4]), GetPos(AXIS_X),
                       GetPos(AXIS_Y), GetPos(AXIS_Z), 255, 1.0f, 1.0f, 1.0f, 1.0f);
    return 1;
}

int CGCmpDownWing::DrawQueue()
{
    CGStage* stage = GetStage();
    if (!stage) return 0;
    stage->RegistDrawQueue(kLayer, this);
    stage->RegistDrawQueue(LAYER_DEBUG, this);
    return 1;
}
