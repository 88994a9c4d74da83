/*
 * Drives the stage-6 back ball. Initialize turns sphere and ground a quarter turn about Y, sets
 * the ground scrolling at -16 along X and sets the fog. Each Move runs the phase script first,
 * then advances the ground's whole state, wraps it against the first chip map and, every 32 event
 * frames, sends a movie plane. In phase 0 the held directions set the ground's Ry and Rz spin
 * targets and switch the tilt limit on.
 */
#include "game/actors/CmpSt6BackBall.h"

#include <memory>
#include <new>

#include "base/LogFile.h"
#include "base/Utils.h"
#include "game/actors/CmpMovie.h"
#include "media/input/DIControl.h"
#include "scene/core/Categories.h"
#include "scene/core/Stage.h"

CGCmpSt6BackBall::CGCmpSt6BackBall() = default;

CGCmpSt6BackBall::~CGCmpSt6BackBall() = default;

int CGCmpSt6BackBall::Initialize()
{
    if (!CGCmpBackBall::Initialize()) return 0;
    // Cleared so LimitTilt stays off until RunPhase reaches phase 0 and sets it.
    m_tiltOn = 0;
    SetPose(0.0f, static_cast<float>(GetPI() / 2.0), 0.0f, 0.0f, -16.0f);
    SetShiftMode(0);
    SetFog(1500.0f, 15000.0f, 0);
    return 1;
}

int CGCmpSt6BackBall::Move(uint32_t, float step)
{
    if (!RunPhase()) {
        PrintError("%s::Move : 状態更新処理に失敗しました。\n", ClassName());
        return 0;
    }
    // Unlike the shared move, which integrates only the ground's X, the whole ground state
    // advances here with step.
    GetGround()->CaluculateNextState(step);
    WrapGround();
    // Without a stage no plane is sent; with one, event frames 0, 32, 64 and so on each send one.
    if (GetStage() && GetStage()->GetEventFrame() % 32 == 0) SendMoviePlane();
    if (m_tiltOn == 1) LimitTilt();
    return 1;
}

int CGCmpSt6BackBall::RunPhase()
{
    if (GetPhase() == 0) {
        m_tiltOn = 1;
        SpinGround();
    }
    return 1;
}

int CGCmpSt6BackBall::SpinGround()
{
    // Without a ship the ground keeps the spin targets it last had.
    if (!Ship()) return 1;
    float ry = 0.0f, rz = 0.0f;
    // Each later check overwrites the earlier one, so Left wins over Right and Up over Down when
    // both are held.
    if (g_DIControl.IsRight()) ry = 0.02f;
    if (g_DIControl.IsLeft()) ry = -0.02f;
    if (g_DIControl.IsDown()) rz = -0.02f;
    if (g_DIControl.IsUp()) rz = 0.02f;
    // The velocity moves toward the target by at most 0.002 per call, so going from 0 to 0.02
    // takes 10 moves.
    GetGround()->VelTo(AXIS_RY, ry, 0.002f);
    GetGround()->VelTo(AXIS_RZ, rz, 0.002f);
    return 1;
}

int CGCmpSt6BackBall::SendMoviePlane()
{
    // The unique_ptr frees the plane on any failure. Release comes only after the stage accepted
    // the request, so ownership is let go just once.
    std::unique_ptr<CGCmpMovie> plane(new (std::nothrow) CGCmpMovie());
    if (!plane || !plane->Initialize() || !GetStage()->Request(MOVE_BACKGROUND, plane.get())) {
        PrintError("CGCmpSt6BackBall::Move : ムービー面を出現させられませんでした。\n");
        return 0;
    }
    CGCmpMovie* p = plane.release();
    // Y is drawn before X.
    const float y = RandomFloat(-192.0f, 0.0f, 384.0f);
    const float x = RandomFloat(-192.0f, 0.0f, 384.0f);
    p->SetPos(x, y, -2000.0f);
    return 1;
}
