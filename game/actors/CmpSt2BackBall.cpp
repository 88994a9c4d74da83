/*
 * Stage-2 background ball, a phase machine in RunPhase. Phase 0 brings the ground toward speed -5
 * for kOpeningMoves moves. Phases 1 and 2 turn the pose and zero the axes they settled. Phases 3
 * to 6 steer while changing the ground speed and the sphere's Y spin, and phase 4 releases the
 * stage script once the ground reaches -1. Phases 7 to 9 swing the camera up, hide the ground and
 * bring the view back down.
 */
#include "game/actors/CmpSt2BackBall.h"

#include "base/Utils.h"
#include "scene/core/Stage.h"
#include "scene/kit/CmpCamera.h"

namespace {
const BackBallSteer kSteer = {0.2f, 600.0f, 0.0f, 0.0005f};
constexpr int32_t kOpeningMoves = 60;
}  // namespace

CGCmpSt2BackBall::CGCmpSt2BackBall() : m_openingMoves(0) {}

CGCmpSt2BackBall::~CGCmpSt2BackBall() = default;

int CGCmpSt2BackBall::Initialize()
{
    if (!CGCmpBackBall::Initialize()) return 0;
    m_tiltOn = 0;
    m_openingMoves = 0;
    SetPose(-0.4f, 4.0f, -0.5f, 0.002f, -24.0f);
    SetShiftMode(1);
    return 1;
}

int CGCmpSt2BackBall::RunPhase()
{
    const float pi = static_cast<float>(GetPI());
    CGCmpCamera* camera = CommonCamera();
    int32_t done = 0;
    switch (GetPhase()) {
    case 0:
        GroundVelTo(-5.0f, 0.05f);
        // This counts moves, not arrival: after 60 moves the accelerations stop whether or not the
        // ground reached -5.
        if (++m_openingMoves >= kOpeningMoves) {
            StopAcc();
            GetGround()->StopAcc();
            NextPhase();
        }
        break;
    case 1:
        TurnTo(0.4f, 1.6f, 1.2f, 0.0001f, 0.0001f, 0.0001f, 0, &done);
        if (done) {
            for (int32_t axis : {static_cast<int32_t>(AXIS_RX), static_cast<int32_t>(AXIS_RZ)}) {
                SetVel(axis, 0.0f);
                SetAcc(axis, 0.0f);
                GetGround()->SetVel(axis, 0.0f);
                GetGround()->SetAcc(axis, 0.0f);
            }
            NextPhase();
        }
        break;
    case 2:
        TurnTo(0.0f, 0.0f, 0.0f, 0.0001f, 0.0001f, 0.0001f, 0, &done);
        if (done) {
            GetGround()->SetVel(AXIS_RY, 0.0f);
            GetGround()->SetAcc(AXIS_RY, 0.0f);
            NextPhase();
        }
        break;
    case 3:
    case 10:
        Steer(kSteer);
        // Phases 3 and 10 share this code and differ only in spin rate: 0.001 in phase 3 and
        // 0.0005 in phase 10.
        SetVel(AXIS_RY, GetPhase() == 3 ? 0.001f : 0.0005f);
        GroundVelTo(-4.0f, 0.01f);
        break;
    case 4:
    case 5:
        Steer(kSteer);
        SetVel(AXIS_RY, 0.001f);
        // Phase 5 runs the same slow-down but never advances itself. Only phase 4 calls
        // NextEventStep.
        if (GroundVelTo(-1.0f, 0.01f) && GetPhase() == 4) {
            if (GetStage()) GetStage()->NextEventStep();
            NextPhase();
        }
        break;
    case 6:
        Steer(kSteer);
        SetVel(AXIS_RY, 0.001f);
        if (GroundVelTo(-4.0f, 0.01f)) NextPhase();
        break;
    case 7: {
        // up starts at 1 so that without a camera the phase is not held up and the turn alone
        // decides. The same holds for the flags in phases 8 and 9.
        int32_t up = 1;
        if (camera) camera->PosTo(AXIS_Y, 1150.0f, 4.0f, &up);
        TurnTo(0.0f, pi + 1.4f, 0.0f, 0.0001f, 0.0001f, 0.0001f, 0, &done);
        if (up && done) {
            StopAll();
            NextPhase();
        }
        break;
    }
    case 8: {
        int32_t up = 1;
        if (camera) camera->TargetTo(AXIS_Y, 1250.0f, 7.0f, &up);
        TurnTo(0.0f, pi + 1.4f, 0.0f, 0.0001f, 0.0001f, 0.0001f, 0, &done);
        if (up && done) {
            StopAll();
            // The ground is hidden once the camera looks up, and stays hidden while phase 9 brings
            // the view back down.
            SetGroundShown(0);
            NextPhase();
        }
        break;
    }
    case 9: {
        int32_t down = 1, eye = 1;
        if (camera) {
            camera->TargetTo(AXIS_Y, 170.0f, 4.0f, &down);
            camera->PosTo(AXIS_Y, 200.0f, 4.0f, &eye);
        }
        TurnTo(0.0f, 0.0f, 0.0f, 0.0001f, 0.0001f, 0.0001f, 0, &done);
        if (down && eye && done) {
            StopAll();
            NextPhase();
        }
        break;
    }
    default:
        break;
    }
    return 1;
}
