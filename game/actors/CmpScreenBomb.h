// What Misaki's and Sayuki's bombs share: an invisible component whose hit
// box covers the whole world for 60 frames (the stage's bomb checks deal its
// power to everything each frame), sending three pulses and the cut-in.
#pragma once
#include "scene/core/CmpScript.h"

class CGCmpScreenBomb : public CGCmpScript {
public:
    CGCmpScreenBomb();
    ~CGCmpScreenBomb() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

protected:
    virtual int32_t GetPulseType() const = 0;
    virtual int32_t GetCutInY() const = 0;
};
