// The boss's life gauge: a row of boxes, a frame across the screen and a fill
// showing its master's shield against the shield it had at the gauge's first
// move.
#pragma once
#include <cstdint>

#include "scene/core/CmpScript.h"

class CGCmpBossGauge : public CGCmpScript {
public:
    CGCmpBossGauge();
    ~CGCmpBossGauge() override;

    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    virtual int SetMaxValue(int32_t v);
    virtual int SetValue(int32_t v);
    virtual int SetBoxCount(int32_t n);

    int32_t GetMaxValue() const { return m_maxValue; }
    int32_t GetValue() const { return m_value; }
    int32_t GetBoxCount() const { return m_boxCount; }

private:
    int32_t m_maxValue;
    int32_t m_value;
    int32_t m_boxCount;
};
