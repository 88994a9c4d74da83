// The stage-6 back ball: no sphere of its own turning, a ground that the
// player's directions set spinning, and a drifting movie plane sent out every
// 32 frames of the stage's event step.
#pragma once
#include <cstdint>

#include "game/actors/CmpStageBackBall.h"

class CGCmpSt6BackBall : public CGCmpStageBackBall {
public:
    CGCmpSt6BackBall();
    ~CGCmpSt6BackBall() override;

    int Initialize() override;
    // Its own move: the ground integrates fully and the sphere stays.
    int Move(uint32_t ms, float step) override;
    int RunPhase() override;

protected:
    const char* ClassName() const override { return "CGCmpSt6BackBall"; }
    int WrapGround() override { return WrapFirstMap(FirstChipWidth()); }

private:
    int SpinGround();
    int SendMoviePlane();
};
