// The movers of Zounds' options and mines. The follow movers close on the
// component's targets on X, Y, Z and Rz by an eighth of the distance per move,
// never slower than 2 units (0.2 radian for Rz) and never past the target,
// and set Rx and Ry to their targets. The fire movers count their moves and
// fire unless the scene holds the ship, has no ship, or Zounds is going down:
// an option one shot along its heading every fifth move while button 0 is
// held, a mine four shots at random headings every third move.
#pragma once
#include <cstdint>

#include "scene/core/Mover.h"

class CGMovOption : public CGCharaMover {
public:
    int Mover(uint32_t ms, float step) override;
};

class CGMovOptionMine : public CGCharaMover {
public:
    int Mover(uint32_t ms, float step) override;
};

class CGMovOptionTrriger : public CGCharaMover {
public:
    CGMovOptionTrriger() : m_cooldown(0), m_moves(0) {}
    int Mover(uint32_t ms, float step) override;
    int32_t GetCooldown() const { return m_cooldown; }

private:
    int32_t m_cooldown;
    int32_t m_moves;
};

class CGMovOptionMineTrriger : public CGCharaMover {
public:
    CGMovOptionMineTrriger() : m_cooldown(0), m_moves(0) {}
    int Mover(uint32_t ms, float step) override;
    int32_t GetCooldown() const { return m_cooldown; }

private:
    int32_t m_cooldown;
    int32_t m_moves;
};
