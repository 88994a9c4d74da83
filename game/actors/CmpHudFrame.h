// What the in-stage HUD frames share: they live in move category 13, count
// their frames and draw screen-space sprites on layer 25 at integer pixels,
// rotation 0, scale 1, white, depth 0. A gauge fill is the sprite cut to its
// top-left w x h pixels, w the share of the gauge's width, computed in float
// and truncated (an integer share would read 0 until the gauge is full).
#pragma once
#include <cstdint>

#include "scene/core/Component.h"

class CGCmpScript;

class CGCmpHudFrame : public CGComponent {
public:
    CGCmpHudFrame();
    ~CGCmpHudFrame() override;

    int InitMembers() override { return 1; }
    int Move(uint32_t ms, float step) override;
    int DrawQueue() override;

protected:
    static constexpr int32_t kLayer = 25;

    // A sprite of -1 (a name the scripts lack) is left out.
    static int Sprite(int32_t sprite, int32_t x, int32_t y);
    // The fill `value` of `max` over `width` pixels, cut to that width and h.
    static int Fill(int32_t sprite, int32_t x, int32_t y, float share, int32_t width, int32_t h);
    // The sprite stretched along X, tinted.
    static int Stretched(int32_t sprite, int32_t x, int32_t y, float scaleX, uint32_t colour);
    static int32_t VirtualWidth();
    // The stage's ship as a script component, null without one (or a dead one).
    CGCmpScript* Ship() const;
};

// value / max in float; 0 for a max of 0 or less.
inline float HudShare(int32_t value, int32_t max)
{
    return max > 0 ? static_cast<float>(value) / static_cast<float>(max) : 0.0f;
}
