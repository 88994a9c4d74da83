// The character's bomb picture: slides in from the left, rests, then swells
// while it fades; asks the stage for motion blur while it is shown.
#pragma once
#include "scene/core/CmpScript.h"

class CGCmpBombCutIn : public CGCmpScript {
public:
    CGCmpBombCutIn();
    ~CGCmpBombCutIn() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    // Screen pixels: stops at (x, y) after 30 moves, from 80 (slow: 4) per move.
    virtual int SlideIn(int32_t x, int32_t y);
    virtual int SlideInSlow(int32_t x, int32_t y);

    float GetScale() const { return m_scale; }
    int32_t GetRestCount() const { return m_restCount; }

private:
    int Slide(float v0, int32_t x, int32_t y);

    float m_scale;
    int32_t m_restCount;
};
