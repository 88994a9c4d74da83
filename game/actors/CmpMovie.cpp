/*
 * Throws one of five background pictures with random velocity and spin, gravity in Y and a fading
 * alpha. Move steps the coordinates, removes the picture after frame 512 or once alpha reaches 0,
 * and counts frames. It registers for, and draws only on, the background layer.
 */
#include "game/actors/CmpMovie.h"

#include "base/LogFile.h"
#include "base/Utils.h"
#include "game/actors/ActorKit.h"
#include "game/actors/StageResources.h"
#include "platform/Random.h"
#include "scene/core/Categories.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

CGCmpMovie::CGCmpMovie() : m_picture(0) {}

CGCmpMovie::~CGCmpMovie() = default;

int CGCmpMovie::Initialize()
{
    if (!CGCmpScript::Initialize()) return 0;
    // Seven draws in this order: the picture, three velocities, three spins.
    m_picture = MzRand() % 5;
    const float vx = RandomFloat(-4.0f, 0.0f, 8.0f);
    const float vy = RandomFloat(0.0f, 0.0f, 8.0f);
    const float vz = RandomFloat(2.0f, 0.0f, 4.0f);
    SetVel(vx, vy, vz);
    // Constant downward pull of 0.025 per step on Y.
    SetAcc(AXIS_Y, -0.025f);
    for (int32_t axis = AXIS_RX; axis <= AXIS_RZ; ++axis) SetVel(axis, RandomFloat(0.015f, 0.0f, 0.03f));
    SetAlpha(0.5f);
    // Starting at 0.5 and falling by 0.0015 per step, alpha reaches 0 after about 333 steps.
    SetAlphaVel(-0.0015f);
    return 1;
}

int CGCmpMovie::Move(uint32_t, float step)
{
    if (!CalculateNextState(step)) {
        PrintError("CGCmpMovie::Move : 移動に失敗しました。\n");
        // A failed step is logged; the picture is kept and the frame is not counted.
        return 1;
    }
    if (GetFrame() > 512 || GetAlpha() == 0.0f) SetExist(0);
    CountUpFrame();
    return 1;
}

int CGCmpMovie::DrawQueue()
{
    return GetStage() ? GetStage()->RegistDrawQueue(LAYER_BACKGROUND, this) : 0;
}

int CGCmpMovie::Draw(uint32_t, float, int32_t layer)
{
    if (layer != LAYER_BACKGROUND) return 1;
    const int32_t first = StageResources::Movie1();
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 1;
    // m_picture, from 0 to 4, offsets into the series that starts at Movie1.
    return ActorDrawObject(dg, Series(first, m_picture), GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z),
                           GetPos(AXIS_RX), GetPos(AXIS_RY), GetPos(AXIS_RZ), GetAlpha255(), 1.0f, 1.0f, 1.0f, 1.0f);
}
