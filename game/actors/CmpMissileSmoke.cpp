/*
 * Runs a short smoke puff in XY polar coordinates, facing π with a random size and alpha 0.2. Each
 * Move sets the X velocity to its previous value minus 0.05 but never below 0.5, then steps the
 * coordinates. The puff is removed once the frame count passes 15. It draws only on its own layer
 * 12.
 */
#include "game/actors/CmpMissileSmoke.h"

#include "base/LogFile.h"
#include "base/Utils.h"
#include "game/actors/ActorKit.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {
constexpr int32_t kLayer = 12;
}  // namespace

CGCmpMissileSmoke::CGCmpMissileSmoke() : m_size(1.0f) {}

CGCmpMissileSmoke::~CGCmpMissileSmoke() = default;

int CGCmpMissileSmoke::InitMembers()
{
    return 1;
}

int CGCmpMissileSmoke::Initialize()
{
    if (!CGCmpScript::Initialize()) return 0;
    if (!SetCoordType(COORD_XYPOLAR)) {
        PrintError("CGCmpMissileSmoke : 座標系設定に失敗しました。\n");
        return 0;
    }
    SetVel(AXIS_Y, static_cast<float>(GetPI()));
    SetVel(AXIS_X, 0.0f);
    m_size = RandomFloat(1.0f, 0.0f, 0.2f);
    SetAlpha(0.2f);
    return 1;
}

int CGCmpMissileSmoke::Move(uint32_t, float step)
{
    float speed = GetVel(AXIS_X) - 0.05f;
    // Starting from the 0 set in Initialize, the first move gives -0.05, which clamps to 0.5, so
    // the speed stays 0.5.
    if (speed < 0.5f) speed = 0.5f;
    SetVel(AXIS_X, speed);
    if (!CalculateNextState(step)) {
        PrintError("CGCmpMissileSmoke::Move : 移動に失敗しました。\n");
        // A failed step is logged, but the puff is kept and the move still reports success.
        return 1;
    }
    if (CountUpFrame() > 15) SetExist(0);
    return 1;
}

int CGCmpMissileSmoke::Draw(uint32_t, float, int32_t layer)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg || layer != kLayer) return 1;
    int x = 0, y = 0;
    dg->ProjectToScreen(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), &x, &y);
    // GetFrame()/2 selects the sprite in the series, so each picture shows for two frames.
    ActorDrawSprite(dg, Series(StageCommonResources.sprSmokeM0, GetFrame() / 2), x, y, 0.0f, m_size, m_size,
                    ActorColor(GetAlpha255(), 0xFFFFFF), 0.0f);
    return 1;
}

int CGCmpMissileSmoke::DrawQueue()
{
    CGStage* stage = GetStage();
    return stage ? stage->RegistDrawQueue(kLayer, this) : 0;
}
