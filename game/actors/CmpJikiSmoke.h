// The light smoke a flying ship leaves: a backward fan, faster and paler than
// the explosions' smoke.
#pragma once
#include "game/actors/CmpSmoke.h"

class CGCmpJikiSmoke : public CGCmpSmoke {
public:
    CGCmpJikiSmoke();
    ~CGCmpJikiSmoke() override;

    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;
};
