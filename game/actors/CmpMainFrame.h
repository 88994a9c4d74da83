// The HUD frame every stage shows: the spare ships and the score.
#pragma once
#include <cstdint>

#include "game/actors/CmpHudFrame.h"

class CGCmpMainFrame : public CGCmpHudFrame {
public:
    CGCmpMainFrame();
    ~CGCmpMainFrame() override;

    int Draw(uint32_t ms, float step, int32_t layer) override;
};
