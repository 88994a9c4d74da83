// The straight shot of every character: flies as it was launched, flashes at
// the muzzle on its first move, leaves at the first damage it takes or when
// it is off the screen. Its frame counter counts draws (the picture cycles
// with them); the muzzle flash keys on a count of moves, so a pause cannot
// shift it.
#pragma once
#include "scene/core/CmpScript.h"

class CGCmpShot : public CGCmpScript {
public:
    CGCmpShot();
    ~CGCmpShot() override;

    int InitMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    virtual int AppearMuzzleFlash();

    int32_t GetMoves() const { return m_moves; }

protected:
    int32_t m_moves;
};

// The muzzle flash of a shot or heavy shot, requested into the effects.
int AppearShotMuzzleFlash(CGComponent* shot);
