// The stage viewer's back ball, steered from the keyboard: with Shift the
// directions turn the ball, with Ctrl they change the ground's scroll and
// roll, with both they move the common camera. Return makes the ground leave
// its loop, Space stops everything; each press acts once. While Shift or Ctrl
// is held the ship is parked in state 255 (it does nothing); the state is set
// only when they go down and when both are up again, as setting it resets a
// ship's weapons.
#pragma once
#include <cstdint>

#include "scene/kit/CmpBackBall.h"

class CGCmpStOpBackBall : public CGCmpBackBall {
public:
    CGCmpStOpBackBall();
    ~CGCmpStOpBackBall() override;

    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;

    virtual int TurnBall();
    virtual int ScrollGround();
    virtual int MoveCamera();

    float GetTurnStep() const { return m_turnStep; }
    float GetScrollStep() const { return m_scrollStep; }

private:
    int SetShipState(int32_t state);

    float m_turnStep;
    float m_scrollStep;
    // Return and Space: a new press counts once both were seen released.
    int32_t m_keysArmed;
    // Shift or Ctrl held in the last move.
    int32_t m_steering;
};
