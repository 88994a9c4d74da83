// Misaki's missile: flies by speed and heading, speeds up and straightens
// towards the nearer horizontal.
#pragma once
#include "game/actors/CmpMissile.h"

class CGCmpSmartMissile : public CGCmpMissile {
public:
    CGCmpSmartMissile();
    ~CGCmpSmartMissile() override;

    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
};
