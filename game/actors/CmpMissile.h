// Sayuki's missile: launched backwards, it accelerates forwards, kicks
// sideways once at its 25th move and trails smoke every move.
#pragma once
#include "scene/core/CmpScript.h"

class CGCmpMissile : public CGCmpScript {
public:
    CGCmpMissile();
    ~CGCmpMissile() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;
    int32_t GetPower() override;

    int32_t GetMoves() const { return m_moves; }

protected:
    // Smoke behind the missile, then the missiles' own area test.
    int TrailAndClip(uint32_t ms);
    int DrawMissile(const char* className);

    int32_t m_missilePower;
    // Moves done: the kick keys on it, not on the draw-counted frame.
    int32_t m_moves;
};
