// The stage-3 back ball: camera moves in and out of its low view, steering
// that also lets the camera follow the ship, and a slow final scroll.
#pragma once
#include <cstdint>

#include "game/actors/CmpStageBackBall.h"

class CGCmpSt3BackBall : public CGCmpStageBackBall {
public:
    CGCmpSt3BackBall();
    ~CGCmpSt3BackBall() override;

    int Initialize() override;
    int RunPhase() override;

protected:
    const char* ClassName() const override { return "CGCmpSt3BackBall"; }
    int WrapGround() override { return WrapFirstMap(FirstChipWidth()); }

private:
    // Camera to its low view looking at target Y; 1 once all has arrived.
    int CameraIn(float targetY);
};
