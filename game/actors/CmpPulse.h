// The shock wave of explosions and bombs: a sprite ring (types 1 and 2) or a
// 3D ring (type 4) that grows while it fades. Additive.
#pragma once
#include "scene/core/CmpScript.h"

class CGCmpPulse : public CGCmpScript {
public:
    CGCmpPulse();
    ~CGCmpPulse() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    // 1, 2 or 4; anything else is refused and changes nothing.
    virtual int SetType(int32_t type);
    virtual int MoveSprite();
    virtual int DrawSprite(int32_t layer);
    virtual int MoveObject();
    virtual int DrawObject(int32_t layer);

    int32_t GetType() const { return m_type; }
    float GetSize() const { return m_size; }

private:
    int32_t m_type;
    float m_size;
};
