// The boss warning: invisible, it sends an arrow label every 8 frames for
// 120 frames (15 labels), then ends.
#pragma once
#include "scene/core/CmpScript.h"

class CGCmpWarningBeep : public CGCmpScript {
public:
    CGCmpWarningBeep();
    ~CGCmpWarningBeep() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    // The labels' kind: 1 the right arrow, any other the left one.
    virtual int SetKind(int32_t kind);
    // The scenes' other name for SetKind.
    int SetLabelKind(int32_t kind) { return SetKind(kind); }
    int32_t GetKind() const { return m_kind; }

private:
    int32_t m_kind;
};
