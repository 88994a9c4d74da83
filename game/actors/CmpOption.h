// One of Zounds' options: a small craft, a slave of the ship, that closes on
// the target the ship gives it each frame and fires along its own heading
// while the shot button is held.
#pragma once
#include <cstdint>

#include "scene/core/Component.h"

class CGCmpOption : public CGComponent {
public:
    CGCmpOption();
    ~CGCmpOption() override;

    int Initialize() override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    // Targets X, Y, Z, Rx, Ry, Rz; an index must be 0 to 5.
    virtual int SetTargets(float x, float y, float z, float rx, float ry, float rz);
    virtual int SetTarget(int32_t i, float v);
    virtual float GetTarget(int32_t i);
    virtual int AddTarget(int32_t i, float v);

private:
    float m_targets[6];
};
