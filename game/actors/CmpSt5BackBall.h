// The stage-5 back ball: the opening camera move and turn, steering with the
// camera following the ship, and the castle pose with its four-part pan at the
// stage's end. The last ground (the castle's) never advances.
#pragma once
#include <cstdint>

#include "game/actors/CmpStageBackBall.h"

class CGCmpSt5BackBall : public CGCmpStageBackBall {
public:
    CGCmpSt5BackBall();
    ~CGCmpSt5BackBall() override;

    int Initialize() override;
    int RunPhase() override;

protected:
    const char* ClassName() const override { return "CGCmpSt5BackBall"; }
    int WrapGround() override;

private:
    // Sphere and ground rotations toward (rx, ry, rz) at the given speeds, the
    // camera's eye Y toward eyeY at eyeSpeed; 1 once all are there.
    int Pan(float rx, float ry, float rz, float sx, float sy, float sz, float eyeY, float eyeSpeed);
};
