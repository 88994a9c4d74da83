// The low-shield warning picture: swells and fades in 25 moves.
#pragma once
#include "scene/core/CmpScript.h"

class CGCmpShieldWarning : public CGCmpScript {
public:
    CGCmpShieldWarning();
    ~CGCmpShieldWarning() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    float GetScale() const { return m_scale; }

private:
    // Scale on both axes. It starts at 1.0 and grows 0.01 a move, so it is about 1.25 when the
    // alpha, falling 0.04 a move from 1.0, reaches zero.
    float m_scale;
};
