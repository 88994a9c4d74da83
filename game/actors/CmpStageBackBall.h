// What the six stage back balls share: the phase script run once per move
// (the phase is the component's frame counter), the sphere turning about Y,
// the ground scrolling along X with its wrap, the tilt limit, and the steering
// that tilts the scenery with the player's directional input.
//
// The stage balls integrate only what this move names: the sphere's Ry and the
// ground's X. Every other axis is set within the call that moves it (TurnTo
// snaps), so a phase that stops calling leaves the scenery where it is.
#pragma once
#include <cstdint>

#include "scene/kit/CmpBackBall.h"

class CGCmpCamera;

// One row of the steering table: the tilt t, the ground's Ry target as
// ship Y / ryDivisor + ryOffset (ryDivisor 0: ryOffset alone) and the
// accelerations of the turn.
struct BackBallSteer {
    float tilt;
    float ryDivisor;
    float ryOffset;
    float accel;
};

class CGCmpStageBackBall : public CGCmpBackBall {
public:
    CGCmpStageBackBall();
    ~CGCmpStageBackBall() override;

    int Move(uint32_t ms, float step) override;
    // The base's draw; its result is not the ball's.
    int Draw(uint32_t ms, float step, int32_t layer) override;

    // The class's phase script; 0 stops the move with the class's message.
    virtual int RunPhase() = 0;

    int32_t GetTiltOn() const { return m_tiltOn; }
    int32_t GetPhase() const { return GetFrame(); }

protected:
    // "CGCmpSt1BackBall" and its siblings, for the move's failure line.
    virtual const char* ClassName() const = 0;
    // Step 4 of the move: each ball wraps its ground in its own way.
    virtual int WrapGround() = 0;
    // Between the wrap and the tilt limit (the stage-1 ball counts distance).
    virtual int AfterWrap() { return 1; }

    // Wraps at w with one advance of the first chip map (stages 1 to 3, 6).
    int WrapFirstMap(float w);
    // The first chip map's chip width, 0 without one.
    float FirstChipWidth();

    // Tilts sphere and ground toward the held directions; nothing without a ship.
    int Steer(const BackBallSteer& s);
    // The ground's X velocity toward v by at most s; 1 on arrival.
    int GroundVelTo(float v, float s);
    // The sphere's Ry velocity toward v by at most s; 1 on arrival.
    int SphereRyVelTo(float v, float s);
    // Sphere and ground stand still (velocities and accelerations 0).
    int StopAll();
    CGCmpCamera* CommonCamera();
    CGComponent* Ship();
    int NextPhase() { CountUpFrame(); return 1; }
    // Sets the sphere's rotation and Ry velocity, the ground the same rotation
    // (or its own) and its X velocity: the initial pose of every stage ball.
    int SetPose(float rx, float ry, float rz, float ryVel, float groundVelX);

    int32_t m_tiltOn;
};
