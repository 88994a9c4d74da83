// The puff a missile leaves each move: drifts back slowly and is gone after
// 16 moves.
#pragma once
#include "scene/core/CmpScript.h"

class CGCmpMissileSmoke : public CGCmpScript {
public:
    CGCmpMissileSmoke();
    ~CGCmpMissileSmoke() override;

    int InitMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    float GetSize() const { return m_size; }

private:
    float m_size;
};
