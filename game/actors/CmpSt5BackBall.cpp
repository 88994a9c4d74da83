/*
 * Stage-5 background ball. Phase 0 speeds the ground to -12 and brings the camera to its low view
 * by acceleration. Phase 1 tilts the sphere and the ground to the same angles, and phase 2 steers
 * while the camera follows the ship. Phase 3 pins a high view. In phases 4 to 7, Pan sweeps the
 * sphere, the ground and the camera eye through three more views, and phase 8 keeps both turning
 * about Y.
 */
#include "game/actors/CmpSt5BackBall.h"

#include <algorithm>

#include "media/map/ChipMap.h"
#include "scene/kit/CmpCamera.h"

namespace {
const BackBallSteer kCamera = {0.05f, 0.0f, 0.0f, 0.0005f};
}  // namespace

CGCmpSt5BackBall::CGCmpSt5BackBall() = default;

CGCmpSt5BackBall::~CGCmpSt5BackBall() = default;

int CGCmpSt5BackBall::Initialize()
{
    if (!CGCmpBackBall::Initialize()) return 0;
    m_tiltOn = 0;
    SetPose(-0.98f, -0.4f, 0.0f, 0.0f, -24.0f);
    SetShiftMode(0);
    return 1;
}

int CGCmpSt5BackBall::WrapGround()
{
    const float w = FirstChipWidth();
    CGCoordinate* g = GetGround();
    if (g->GetPos(AXIS_X) < -w) {
        g->AddPos(AXIS_X, w);
        // i + 1 < count skips the last map, whose cursor stays where it is; with three maps only
        // maps 0 and 1 move. Nothing is done when X goes past +w.
        for (int32_t i = 0; i + 1 < GetGroundCount(); ++i)
            if (CGChipMap* map = GetGroundMap(i)) map->MoveCursor();
    }
    return 1;
}

// Moves the sphere's and the ground's three rotation axes toward the same targets, along with the
// camera eye height, and returns 1 only once all of them have arrived. The arrival flags start at
// 0, so each call must report arrival.
int CGCmpSt5BackBall::Pan(float rx, float ry, float rz, float sx, float sy, float sz, float eyeY, float eyeSpeed)
{
    const float targets[3] = {rx, ry, rz};
    const float speeds[3] = {sx, sy, sz};
    int32_t all = 1;
    for (int32_t k = 0; k < 3; ++k) {
        int32_t a = 0, b = 0;
        // Walks RX, RY and RZ by adding k to AXIS_RX.
        PosTo(AXIS_RX + k, targets[k], speeds[k], &a);
        GetGround()->PosTo(AXIS_RX + k, targets[k], speeds[k], &b);
        all = all && a && b;
    }
    if (CGCmpCamera* camera = CommonCamera()) {
        int32_t e = 0;
        camera->PosTo(AXIS_Y, eyeY, eyeSpeed, &e);
        all = all && e;
    }
    return all;
}

int CGCmpSt5BackBall::RunPhase()
{
    CGCmpCamera* camera = CommonCamera();
    switch (GetPhase()) {
    case 0: {
        int32_t all = GroundVelTo(-12.0f, 0.03f);
        if (camera) {
            int32_t a = 0, b = 0, c = 0, d = 0;
            camera->PosToByAcc(AXIS_Y, 76.0f, 0.003f, 1, 1, &a);
            camera->PosToByAcc(AXIS_Z, 0.0f, 0.003f, 1, 1, &b);
            camera->TargetToByAcc(AXIS_Y, 50.0f, 0.003f, 1, &c);
            camera->TargetToByAcc(AXIS_Z, -200.0f, 0.003f, 1, &d);
            all = all && a && b && c && d;
        }
        if (all) NextPhase();
        break;
    }
    case 1: {
        const float targets[3] = {-0.2f, 0.0f, 0.0f};
        int32_t all = 1;
        for (int32_t k = 0; k < 3; ++k) {
            int32_t a = 0, b = 0;
            // The sphere's Ry is integrated by the move; the other axes move here.
            PosToByAcc(AXIS_RX + k, targets[k], 0.0001f, 1, k == 1 ? 0 : 1, &a);
            GetGround()->PosToByAcc(AXIS_RX + k, targets[k], 0.0001f, 1, 1, &b);
            all = all && a && b;
        }
        if (all) NextPhase();
        break;
    }
    case 2:
        if (CGComponent* ship = Ship()) {
            Steer(kCamera);
            if (camera) {
                // The eye never drops below 20. For example, ship Y -200 gives -24, which is
                // raised to 20, while the target goes to 0.
                camera->PosTo(AXIS_Y, std::max(20.0f, ship->GetPos(AXIS_Y) / 2.0f + 76.0f), 3.0f);
                camera->TargetTo(AXIS_Y, ship->GetPos(AXIS_Y) / 4.0f + 50.0f, 3.0f);
            }
        }
        break;
    case 3:
        // Phase 3 pins the pose and the eye at height 1190 on every move and never advances
        // itself.
        SetPos(AXIS_RX, -0.08f);
        SetPos(AXIS_RY, 0.6f);
        SetPos(AXIS_RZ, 0.0f);
        GetGround()->SetPos(0.0f, 0.0f, 0.0f, -0.08f, 0.6f, 0.0f);
        if (camera) camera->SetEye(0.0f, 1190.0f, 0.0f);
        break;
    case 4:
        if (Pan(-0.54f, 0.6f, 0.0f, 0.0003f, 0.0002f, 0.0002f, 536.0f, 0.4f)) {
            StopAll();
            NextPhase();
        }
        break;
    case 5: {
        int32_t t = 1;
        if (camera) camera->TargetTo(AXIS_Y, 64.0f, 0.01f, &t);
        if (Pan(-1.36f, -0.68f, 0.0f, 0.0005f, 0.0007f, 0.0007f, 374.0f, 0.4f) && t) {
            StopAll();
            NextPhase();
        }
        break;
    }
    case 6: {
        int32_t t = 1;
        if (camera) camera->TargetTo(AXIS_Y, 58.0f, 0.01f, &t);
        if (Pan(-1.56f, 0.9f, 0.0f, 0.00075f, 0.00105f, 0.00105f, 410.0f, 0.6f) && t) {
            StopAll();
            NextPhase();
        }
        break;
    }
    case 7:
        if (Pan(-0.58f, 0.9f, 0.0f, 0.00075f, 0.00105f, 0.00105f, 1008.0f, 0.6f)) {
            StopAll();
            NextPhase();
        }
        break;
    case 8:
        // Both spin at the same rate. The ground is stepped here directly with step 1.0.
        SetVel(AXIS_RY, 0.00105f);
        GetGround()->SetVel(AXIS_RY, 0.00105f);
        GetGround()->CaluculateNextState(1.0f);
        break;
    default:
        break;
    }
    return 1;
}
