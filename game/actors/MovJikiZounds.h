// The two movers of Zounds' ship: its flight (player control, or the fall of
// its game over) and its main gun.
#pragma once
#include <cstdint>

#include "scene/core/Mover.h"

class CGMovJikiZounds : public CGMover {
public:
    CGMovJikiZounds() : m_cooldown(0), m_moves(0) {}
    int Mover(uint32_t ms, float step) override;

    virtual int MoveNormal(float step, int32_t forced);
    virtual int MoveGameOver(uint32_t ms, float step);

    int32_t GetFallCount() const { return m_moves; }

private:
    int32_t m_cooldown;
    // Moves of the fall, 0 at its first frame.
    int32_t m_moves;
};

class CGMovShotTrrigerZounds : public CGMover {
public:
    CGMovShotTrrigerZounds() : m_cooldown(0), m_moves(0) {}
    int Mover(uint32_t ms, float step) override;

    int32_t GetCooldown() const { return m_cooldown; }

private:
    int32_t m_cooldown;
    int32_t m_moves;
};
