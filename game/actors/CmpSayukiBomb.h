// Sayuki's automatic bomb: sprite pulses and her cut-in.
#pragma once
#include "game/actors/CmpScreenBomb.h"

class CGCmpSayukiBomb : public CGCmpScreenBomb {
public:
    CGCmpSayukiBomb();
    ~CGCmpSayukiBomb() override;

protected:
    int32_t GetPulseType() const override { return 1; }
    int32_t GetCutInY() const override { return 304; }
};
