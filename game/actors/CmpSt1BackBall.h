// The stage-1 back ball: an opening turn, steering while the stage plays, a
// scenery change before the mid-boss and one before the boss that release the
// stage script once they have arrived, and a closing camera roll.
#pragma once
#include <cstdint>

#include "game/actors/CmpStageBackBall.h"

class CGCmpSt1BackBall : public CGCmpStageBackBall {
public:
    CGCmpSt1BackBall();
    ~CGCmpSt1BackBall() override;

    int Initialize() override;
    int RunPhase() override;

    float GetDistance() const { return m_distance; }
    float GetRollAngle() const { return m_roll; }

protected:
    const char* ClassName() const override { return "CGCmpSt1BackBall"; }
    int WrapGround() override { return WrapFirstMap(256.0f); }
    // Counts the ground travelled once the marker object has come into view.
    int AfterWrap() override;

private:
    float m_distance;
    float m_roll;
};
