// Misaki's HUD frame: her shield, the flow gauge and her bomb stock (the
// shot level).
#pragma once
#include <cstdint>

#include "game/actors/CmpHudFrame.h"

class CGCmpMisakiFrame : public CGCmpHudFrame {
public:
    CGCmpMisakiFrame();
    ~CGCmpMisakiFrame() override;

    int Draw(uint32_t ms, float step, int32_t layer) override;
};
