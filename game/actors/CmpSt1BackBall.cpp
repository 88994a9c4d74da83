/*
 * Stage-1 background ball, run as a phase machine in RunPhase. The first phases turn the pose.
 * Later phases steer with kStrong or kGentle and move the ground speed toward set values. Two
 * stopping points call NextEventStep so the stage script can go on, and phase 12 rolls the
 * camera's up vector through one full turn. AfterWrap adds up m_distance, which decides when
 * phases 4 and 6 change.
 */
#include "game/actors/CmpSt1BackBall.h"

#include <cmath>

#include "base/Utils.h"
#include "game/actors/StageResources.h"
#include "media/map/ChipMap.h"
#include "scene/core/Stage.h"
#include "scene/kit/CmpCamera.h"

namespace {
const BackBallSteer kStrong = {0.2f, 600.0f, 6.24f, 0.0005f};
const BackBallSteer kGentle = {1.0f / 15.0f, 1800.0f, 6.24f, 1.0f / 6000.0f};
}  // namespace

CGCmpSt1BackBall::CGCmpSt1BackBall() : m_distance(0.0f), m_roll(0.0f) {}

CGCmpSt1BackBall::~CGCmpSt1BackBall() = default;

int CGCmpSt1BackBall::Initialize()
{
    if (!CGCmpBackBall::Initialize()) return 0;
    m_distance = 0.0f;
    m_tiltOn = 0;
    m_roll = 0.0f;
    SetPose(0.75f, 0.0f, -0.6f, 0.002f, -4.0f);
    GetGround()->SetPos(AXIS_RY, 1.56f);
    return 1;
}

int CGCmpSt1BackBall::AfterWrap()
{
    // m_distance stays 0 until the marker shows in the map's last display line. After that the
    // check is skipped and every wrap adds the ground's X speed.
    if (m_distance == 0.0f) {
        // An unknown marker (-1) would match every empty cell.
        const int32_t marker = StageResources::FieldSchool();
        CGChipMap* map = GetGroundMap(0);
        if (marker < 0 || !map || !map->LineContains(map->GetDispLineCount() - 1, marker)) return 1;
    }
    // fabs is needed because the ground moves with a negative X velocity, for example -4 in phase
    // 3.
    m_distance += std::fabs(GetGround()->GetVel(AXIS_X));
    return 1;
}

int CGCmpSt1BackBall::RunPhase()
{
    int32_t done = 0;
    switch (GetPhase()) {
    case 0:
        m_tiltOn = 0;
        TurnTo(-0.14f, 2.0f, 0.3f, 0.0001f, 0.0001f, 0.0001f, 0, &done);
        if (done) NextPhase();
        break;
    case 1:
        m_tiltOn = 0;
        TurnTo(0.0f, 6.24f, 0.0f, 0.0002f, 0.0001f, 0.0001f, 1, &done);
        if (done) NextPhase();
        break;
    case 2:
        m_tiltOn = 1;
        Steer(kStrong);
        GroundVelTo(-4.0f, 0.01f);
        break;
    case 3:
        m_tiltOn = 1;
        if (GetGround()->GetVel(AXIS_X) == -4.0f) NextPhase();
        break;
    case 4:
        m_tiltOn = 1;
        TurnTo(-0.2f, 6.24f, 0.0f, 0.0002f, 0.0001f, 0.0001f, 1, nullptr);
        SphereRyVelTo(0.0f, 0.000005f);
        GroundVelTo(0.0f, 0.003f);
        // Either 1152 units past the marker or a full stop ends the approach. The ground's X speed
        // and acceleration are then zeroed, so the next phases start from rest.
        if (m_distance > 1152.0f || GetGround()->GetVel(AXIS_X) == 0.0f) {
            if (GetStage()) GetStage()->NextEventStep();
            GetGround()->SetVel(AXIS_X, 0.0f);
            GetGround()->SetAcc(AXIS_X, 0.0f);
            NextPhase();
        }
        break;
    case 5:
        m_tiltOn = 1;
        TurnTo(-0.2f, 6.24f, 0.0f, 0.0002f, 0.0001f, 0.0001f, 1, nullptr);
        break;
    case 6:
        m_tiltOn = 1;
        Steer(kGentle);
        SphereRyVelTo(0.002f, 0.0001f);
        // Fast until 1792 units past the marker, then a slow crawl at -0.65.
        if (m_distance < 1792.0f) {
            GroundVelTo(-3.0f, 0.05f);
        } else {
            GroundVelTo(-0.65f, 0.01f);
        }
        break;
    case 7:
        m_tiltOn = 1;
        Steer(kGentle);
        SphereRyVelTo(0.0f, 0.03f);
        GroundVelTo(0.0f, 0.003f);
        if (GetGround()->GetVel(AXIS_X) == 0.0f) {
            if (GetStage()) GetStage()->NextEventStep();
            NextPhase();
        }
        break;
    case 8:
        m_tiltOn = 1;
        Steer(kGentle);
        break;
    case 9:
        m_tiltOn = 1;
        Steer(kGentle);
        GroundVelTo(-10.0f, 0.03f);
        break;
    case 10:
        m_tiltOn = 1;
        // Phase 10 runs once: it lets the first map leave its loop and advances at once. Phase 11
        // never advances itself.
        if (GetGroundMap(0)) GetGroundMap(0)->ExitLoop(1);
        NextPhase();
        break;
    case 11:
        break;
    case 12: {
        m_tiltOn = 0;
        GroundVelTo(-10.0f, 0.05f);
        TurnTo(0.1f, 7.75f, 0.0f, 0.0002f, 0.0002f, 0.0001f, 1, nullptr);
        const float full = static_cast<float>(2.0 * GetPI());
        m_roll += 0.015f;
        // Clamped at 2π, reached after about 419 moves (6.283 / 0.015), which leaves the up vector
        // at (0, 1, 0).
        if (m_roll > full) m_roll = full;
        if (CGCmpCamera* camera = CommonCamera()) camera->SetUp(std::sin(m_roll), std::cos(m_roll), 0.0f);
        break;
    }
    default:
        break;
    }
    return 1;
}
