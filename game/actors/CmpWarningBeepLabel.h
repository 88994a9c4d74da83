// One arrow of the boss warning, swelling and fading at the screen centre.
#pragma once
#include "scene/core/CmpScript.h"

class CGCmpWarningBeepLabel : public CGCmpScript {
public:
    CGCmpWarningBeepLabel();
    ~CGCmpWarningBeepLabel() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    // 1 shows "warn_right", any other value "warn_left".
    virtual int SetKind(int32_t kind);
    int32_t GetKind() const { return m_kind; }
    float GetScale() const { return m_scale; }

private:
    float m_scale;
    int32_t m_kind;
};
