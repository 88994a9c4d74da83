// Zounds' HUD frame: the shield of the ship and the flow gauge.
#pragma once
#include <cstdint>

#include "game/actors/CmpHudFrame.h"

class CGCmpZoundsFrame : public CGCmpHudFrame {
public:
    CGCmpZoundsFrame();
    ~CGCmpZoundsFrame() override;

    int Draw(uint32_t ms, float step, int32_t layer) override;
};
