// Hitomi's HUD frame: her shield points, the laser gauge with its blinking
// ready sign, her shield gauge and the dolphin's anger.
#pragma once
#include <cstdint>

#include "game/actors/CmpHudFrame.h"

class CGCmpHitomiFrame : public CGCmpHudFrame {
public:
    CGCmpHitomiFrame();
    ~CGCmpHitomiFrame() override;

    int Draw(uint32_t ms, float step, int32_t layer) override;
};
