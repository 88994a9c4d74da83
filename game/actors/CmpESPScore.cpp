/*
 * Shows a floating score number on layer 18. Each Move raises it by one on Y and lowers the alpha
 * by 0.03, removing it once the alpha is at or below 0; from full alpha that takes 34 moves. Draw
 * projects its 3D position onto the screen and prints GetScore() there with the number sprites.
 */
#include "game/actors/CmpESPScore.h"

#include "game/actors/ActorKit.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kLayer = 18;
}  // namespace

CGCmpESPScore::CGCmpESPScore() = default;

CGCmpESPScore::~CGCmpESPScore() = default;

int CGCmpESPScore::InitMembers()
{
    return 1;
}

// The creator sets the score afterwards; nothing of the base is reset here.
int CGCmpESPScore::Initialize()
{
    return 1;
}

int CGCmpESPScore::Move(uint32_t, float)
{
    // One pixel a move whatever the stage's step.
    AddPos(AXIS_Y, 1.0f);
    AddAlpha(-0.03f);
    if (GetAlpha() <= 0.0f) SetExist(0);
    return 1;
}

int CGCmpESPScore::Draw(uint32_t, float, int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg || layer != kLayer) return 1;
    int x = 0, y = 0;
    // ProjectToScreen turns the world position into the screen pixels the number is drawn at.
    dg->ProjectToScreen(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), &x, &y);
    ActorDrawNumber(dg, StageCommonResources.sprESPSCORE_0, x, y, 12, GetScore(), 5, ActorColor(GetAlpha255(), 0xFFFFFF),
                    0.0f);
    return 1;
}

int CGCmpESPScore::DrawQueue()
{
    CGStage* stage = GetStage();
    return stage ? stage->RegistDrawQueue(kLayer, this) : 0;
}
