// An option thrown as a mine: it closes on the place it was thrown to,
// spins, sprays four shots in random directions every third move and blows up
// in Zounds' three-part explosion in its 121st move.
#pragma once
#include <cstdint>

#include "scene/core/CmpScript.h"

class CGCmpOptionMine : public CGCmpScript {
public:
    CGCmpOptionMine();
    ~CGCmpOptionMine() override;

    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    virtual int SetTargets(float x, float y, float z, float rx, float ry, float rz);
    virtual int SetTarget(int32_t i, float v);
    virtual float GetTarget(int32_t i);
    virtual int AddTarget(int32_t i, float v);
    // Starts where the option is, as it moves, turned as its targets were,
    // and aims at the target component's position.
    virtual int TakeOver(CGComponent* target, CGComponent* option);

    int32_t GetCounter() const { return m_counter; }

private:
    int32_t m_counter;
    float m_targets[6];
};
