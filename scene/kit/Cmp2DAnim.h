// A fire-and-forget animated sprite, on the screen or at a projected 3D point,
// removing itself after its life.
#pragma once
#include <cstdint>

#include "scene/core/Component.h"

class CGCmp2DAnim : public CGComponent {
public:
    CGCmp2DAnim();
    ~CGCmp2DAnim() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    virtual int Configure(int32_t firstPattern, float scaleX, float scaleY, int32_t layer, int32_t life,
                          int32_t patternCount, int32_t step, int32_t projected);

    int32_t GetCurrentPattern() const { return m_current; }

private:
    int Defaults();

    int32_t m_first;
    float m_scaleX;
    float m_scaleY;
    int32_t m_layer;
    int32_t m_projected;
    int32_t m_life;
    int32_t m_patternCount;
    int32_t m_step;
    int32_t m_current;
};
