/*
 * Stage-3 background ball. CameraIn brings the ground to speed -5 and the camera eye and target to
 * a low view, and returns 1 only once all of them have arrived. Phases 0 and 2 use it with target
 * heights 170 and 70. Phase 1 steers and keeps the camera following the ship's Y, and phase 3
 * slows the ground to -1 with light steering.
 */
#include "game/actors/CmpSt3BackBall.h"

#include "scene/kit/CmpCamera.h"

namespace {
const BackBallSteer kCamera = {0.05f, 0.0f, 0.0f, 0.0005f};
const BackBallSteer kLight = {0.02f, 0.0f, 0.0f, 0.0005f};
}  // namespace

CGCmpSt3BackBall::CGCmpSt3BackBall() = default;

CGCmpSt3BackBall::~CGCmpSt3BackBall() = default;

int CGCmpSt3BackBall::Initialize()
{
    if (!CGCmpBackBall::Initialize()) return 0;
    m_tiltOn = 0;
    SetPose(0.0f, 0.0f, 0.0f, 0.0f, -16.0f);
    SetShiftMode(1);
    return 1;
}

int CGCmpSt3BackBall::CameraIn(float targetY)
{
    int32_t all = GroundVelTo(-5.0f, 0.03f);
    if (CGCmpCamera* camera = CommonCamera()) {
        // Nothing integrates the camera: eye and target move within the call.
        int32_t a = 0, b = 0, c = 0, d = 0;
        camera->PosToByAcc(AXIS_Y, 200.0f, 0.001f, 1, 1, &a);
        camera->PosToByAcc(AXIS_Z, 0.0f, 0.001f, 1, 1, &b);
        camera->TargetToByAcc(AXIS_Y, targetY, 0.001f, 1, &c);
        camera->TargetToByAcc(AXIS_Z, -200.0f, 0.001f, 1, &d);
        // With no camera, only the ground speed decides.
        all = all && a && b && c && d;
        if (all) camera->StopAcc();
    }
    if (all) GetGround()->StopAcc();
    return all;
}

int CGCmpSt3BackBall::RunPhase()
{
    switch (GetPhase()) {
    case 0:
        if (CameraIn(170.0f)) NextPhase();
        break;
    case 1:
        if (CGComponent* ship = Ship()) {
            Steer(kCamera);
            if (CGCmpCamera* camera = CommonCamera()) {
                // The eye moves half as far as the ship and the target a quarter as far. For
                // example, ship Y 100 gives eye 250 and target 195.
                camera->PosTo(AXIS_Y, ship->GetPos(AXIS_Y) / 2.0f + 200.0f, 3.0f);
                camera->TargetTo(AXIS_Y, ship->GetPos(AXIS_Y) / 4.0f + 170.0f, 3.0f);
            }
        }
        break;
    case 2:
        if (CameraIn(70.0f)) NextPhase();
        break;
    case 3:
        GroundVelTo(-1.0f, 0.03f);
        Steer(kLight);
        break;
    default:
        break;
    }
    return 1;
}
