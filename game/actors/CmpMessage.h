// A caption that slides in from the right to the screen centre, rests, then
// swells while it fades. Kinds 0 to 5.
#pragma once
#include "scene/core/CmpScript.h"

class CGCmpMessage : public CGCmpScript {
public:
    CGCmpMessage();
    ~CGCmpMessage() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    // 0 "F_AutoBombReady", 1 "F_POWERUP", 2 "F_OptionGenerated", 3
    // "F_ReadyToBurn", 4 "PowerUp", 5 "MaxPower"; others are refused.
    virtual int SetKind(int32_t kind);
    virtual int MoveSlide();
    virtual int DrawCaption();

    int32_t GetKind() const { return m_kind; }
    float GetScale() const { return m_scale; }
    int32_t GetRestCount() const { return m_restCount; }

private:
    int32_t m_kind;
    float m_scale;
    int32_t m_restCount;
};
