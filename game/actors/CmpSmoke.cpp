/*
 * Smoke puffs that move in polar coordinates, with the heading in the Y velocity and the speed in
 * the X velocity. Start sets this up with size 0.5 + 1.5 * ActorRand() and alpha 0.6. MoveSmoke
 * slows the puff and ends it after kLife frames. DrawSmoke projects the 3D position to the screen
 * and steps the pattern every eight frames. The protected helpers take the class name, layer and
 * colour, so another smoke can share them.
 */
#include "game/actors/CmpSmoke.h"

#include <cmath>

#include "base/LogFile.h"
#include "base/Utils.h"
#include "game/actors/ActorKit.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kLife = 64;
constexpr int32_t kLayer = 16;
}  // namespace

CGCmpSmoke::CGCmpSmoke() : m_size(1.0f) {}

CGCmpSmoke::~CGCmpSmoke() = default;

int CGCmpSmoke::Start(const char* className, float heading, float speed)
{
    if (!SetCoordType(COORD_XYPOLAR)) {
        PrintError("%s : 座標系設定に失敗しました。\n", className);
        return 0;
    }
    SetVel(AXIS_Y, heading);
    SetVel(AXIS_X, speed);
    m_size = 0.5f + 1.5f * ActorRand();
    SetAlpha(0.6f);
    return 1;
}

int CGCmpSmoke::Initialize()
{
    if (!CGCmpScript::Initialize()) return 0;
    // Heading, speed, size: the order a replay repeats.
    float heading = 2.0f * static_cast<float>(GetPI()) * ActorRand();
    float speed = 1.0f + 3.0f * ActorRand();
    return Start("CGCmpSmoke", heading, speed);
}

int CGCmpSmoke::MoveSmoke(float step, const char* className)
{
    float speed = GetVel(AXIS_X) - 0.05f;
    // The speed drops 0.05 a move and never goes below 0.5. For example, a starting speed of 2.0
    // reaches the floor after 30 moves, while one of 3.5 would need 60 of the 64.
    if (speed < 0.5f) speed = 0.5f;
    SetVel(AXIS_X, speed);
    if (!CalculateNextState(step)) {
        PrintError("%s::Move : 移動に失敗しました。\n", className);
        return 1;
    }
    // CountUpFrame's returned count is compared, so the puff ends on the move that brings the
    // count to kLife.
    if (CountUpFrame() >= kLife) SetExist(0);
    return 1;
}

int CGCmpSmoke::Move(uint32_t, float step)
{
    return MoveSmoke(step, "CGCmpSmoke");
}

int CGCmpSmoke::DrawSmoke(int32_t layer, int32_t ownLayer, uint32_t rgb)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg || layer != ownLayer) return 1;
    int x = 0, y = 0;
    dg->ProjectToScreen(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), &x, &y);
    ActorDrawSprite(dg, Series(StageCommonResources.sprSmokeM0, GetFrame() / 8), x, y, 0.0f, m_size, m_size,
                    ActorColor(GetAlpha255(), rgb), 0.0f);
    return 1;
}

int CGCmpSmoke::Draw(uint32_t, float, int32_t layer)
{
    return DrawSmoke(layer, kLayer, 0x707070);
}

int CGCmpSmoke::DrawQueue()
{
    CGStage* stage = GetStage();
    return stage ? stage->RegistDrawQueue(kLayer, this) : 0;
}
