// The stage-2 back ball: an opening slow-down and two turns, steering, the
// slow-down that releases the script before the mid-boss, and a camera sweep
// up into the sky and back before the boss.
#pragma once
#include <cstdint>

#include "game/actors/CmpStageBackBall.h"

class CGCmpSt2BackBall : public CGCmpStageBackBall {
public:
    CGCmpSt2BackBall();
    ~CGCmpSt2BackBall() override;

    int Initialize() override;
    int RunPhase() override;

protected:
    const char* ClassName() const override { return "CGCmpSt2BackBall"; }
    int WrapGround() override { return WrapFirstMap(256.0f); }

private:
    // Moves of the opening slow-down. Kept per ball and reset by Initialize,
    // so that every run of the stage (a new game, the demo, a replay) opens
    // with the same 60 moves whatever ran before it.
    int32_t m_openingMoves;
};
