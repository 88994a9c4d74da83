/*
 * Shared move and helpers of the stage back balls. Move calls the subclass's RunPhase, integrates
 * the sphere's Ry and the ground's X, calls the WrapGround and AfterWrap hooks, and applies
 * LimitTilt only while m_tiltOn is 1. The helpers are the building blocks the phase scripts call.
 */
#include "game/actors/CmpStageBackBall.h"

#include "base/LogFile.h"
#include "media/input/DIControl.h"
#include "media/map/ChipMap.h"
#include "scene/core/Stage.h"
#include "scene/kit/CmpCamera.h"

CGCmpStageBackBall::CGCmpStageBackBall() : m_tiltOn(0) {}

CGCmpStageBackBall::~CGCmpStageBackBall() = default;

int CGCmpStageBackBall::Move(uint32_t, float)
{
    if (!RunPhase()) {
        PrintError("%s::Move : 状態更新処理に失敗しました。\n", ClassName());
        return 0;
    }
    CGCoordinate* c = GetCoordinate();
    // Velocity is updated before position, so an acceleration reaches the position in the same
    // move: velocity 1 and acceleration 0.5 move Ry by 1.5.
    c->AddVel(AXIS_RY, c->GetAcc(AXIS_RY));
    c->AddPos(AXIS_RY, c->GetVel(AXIS_RY));
    CGCoordinate* g = GetGround();
    g->AddVel(AXIS_X, g->GetAcc(AXIS_X));
    g->AddPos(AXIS_X, g->GetVel(AXIS_X));
    // Wrapping follows integration, so a position that went past the edge during this move is
    // pulled back before the hooks and the tilt limit run.
    WrapGround();
    AfterWrap();
    if (m_tiltOn == 1) LimitTilt();
    return 1;
}

int CGCmpStageBackBall::Draw(uint32_t ms, float step, int32_t layer)
{
    CGCmpBackBall::Draw(ms, step, layer);
    return 1;
}

float CGCmpStageBackBall::FirstChipWidth()
{
    return GetGroundCount() > 0 && GetGroundMap(0) ? GetGroundMap(0)->GetChipWidth() : 0.0f;
}

int CGCmpStageBackBall::WrapFirstMap(float w)
{
    CGCoordinate* g = GetGround();
    // Only one width is added per call. With w 64 and X at -140, X becomes -76 and stays past the
    // edge until the next move.
    if (g->GetPos(AXIS_X) < -w) {
        g->AddPos(AXIS_X, w);
        // The first map's cursor advances once for each width taken off.
        if (GetGroundCount() > 0 && GetGroundMap(0)) GetGroundMap(0)->MoveCursor();
    }
    return 1;
}

CGComponent* CGCmpStageBackBall::Ship()
{
    return GetStage() ? GetStage()->GetJiki(0) : nullptr;
}

CGCmpCamera* CGCmpStageBackBall::CommonCamera()
{
    return GetStage() ? dynamic_cast<CGCmpCamera*>(GetStage()->GetCamera(0)) : nullptr;
}

int CGCmpStageBackBall::Steer(const BackBallSteer& s)
{
    CGComponent* ship = Ship();
    if (!ship) return 1;
    float rx = 0.0f, rz = 0.0f;
    // Later checks overwrite earlier ones: Up wins over Down and Left over Right.
    if (g_DIControl.IsDown()) rx = s.tilt;
    if (g_DIControl.IsUp()) rx = -s.tilt;
    if (g_DIControl.IsRight()) rz = s.tilt;
    if (g_DIControl.IsLeft()) rz = -s.tilt;
    float ry = s.ryOffset;
    // For example, ship Y 120, ryDivisor 240 and ryOffset 0.1 give ry 0.6.
    if (s.ryDivisor != 0.0f) ry = ship->GetPos(AXIS_Y) / s.ryDivisor + s.ryOffset;
    return TurnTo(rx, ry, rz, s.accel, s.accel, s.accel, 1, nullptr);
}

int CGCmpStageBackBall::GroundVelTo(float v, float s)
{
    int32_t arrived = 0;
    // arrived starts at 0, so the result is 0 unless VelTo reports arrival.
    GetGround()->VelTo(AXIS_X, v, s, &arrived);
    return arrived;
}

int CGCmpStageBackBall::SphereRyVelTo(float v, float s)
{
    int32_t arrived = 0;
    VelTo(AXIS_RY, v, s, &arrived);
    return arrived;
}

int CGCmpStageBackBall::StopAll()
{
    StopMove();
    GetGround()->StopMove();
    return 1;
}

int CGCmpStageBackBall::SetPose(float rx, float ry, float rz, float ryVel, float groundVelX)
{
    // The position goes back to the origin; only the rotation is taken from the arguments.
    SetPos(0.0f, 0.0f, 0.0f, rx, ry, rz);
    SetVel(AXIS_RY, ryVel);
    GetGround()->SetPos(0.0f, 0.0f, 0.0f, rx, ry, rz);
    GetGround()->SetVel(AXIS_X, groundVelX);
    return 1;
}
