// Sayuki's HUD frame: the flow gauge, the flow-break stock, the shot level
// and the blade energy, red while the blade swings or is too low to swing.
#pragma once
#include <cstdint>

#include "game/actors/CmpHudFrame.h"

class CGCmpSayukiFrame : public CGCmpHudFrame {
public:
    CGCmpSayukiFrame();
    ~CGCmpSayukiFrame() override;

    int Draw(uint32_t ms, float step, int32_t layer) override;
};
