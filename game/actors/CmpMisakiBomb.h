// Misaki's bomb: sprite pulses of type 2 and the cut-in, a little higher when
// she herself is playing.
#pragma once
#include "game/actors/CmpScreenBomb.h"

class CGCmpMisakiBomb : public CGCmpScreenBomb {
public:
    CGCmpMisakiBomb();
    ~CGCmpMisakiBomb() override;

protected:
    int32_t GetPulseType() const override { return 2; }
    int32_t GetCutInY() const override;
};
