/*
 * Gives the HUD frames their shared helpers. Move only advances the frame count that blinking
 * signs read, and DrawQueue registers the frame on kLayer. The drawing helpers skip negative
 * sprite ids or a missing graphics control and return 1. Fill turns a share into a pixel width,
 * VirtualWidth falls back to 640 without a screen mode, and Ship returns the stage's first ship
 * only while it exists.
 */
#include "game/actors/CmpHudFrame.h"

#include "media/graphics/ScreenMode.h"
#include "scene/core/CmpScript.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"

namespace {
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
}  // namespace

CGCmpHudFrame::CGCmpHudFrame() = default;

CGCmpHudFrame::~CGCmpHudFrame() = default;

int CGCmpHudFrame::Move(uint32_t, float)
{
    CountUpFrame();
    return 1;
}

int CGCmpHudFrame::DrawQueue()
{
    return GetStage() ? GetStage()->RegistDrawQueue(kLayer, this) : 0;
}

int CGCmpHudFrame::Sprite(int32_t sprite, int32_t x, int32_t y)
{
    CDGControl* dg = GetSceneDGControl();
    if (sprite < 0 || !dg) return 1;
    return dg->DrawSprite(sprite, x, y, 0.0f, 1.0f, 1.0f, kWhite, 0.0f);
}

int CGCmpHudFrame::Fill(int32_t sprite, int32_t x, int32_t y, float share, int32_t width, int32_t h)
{
    CDGControl* dg = GetSceneDGControl();
    // The width is truncated: a share of 0.999 of 130 gives 129, and a share below 1/130 gives 0
    // and draws nothing.
    const int32_t w = static_cast<int32_t>(share * static_cast<float>(width));
    // An empty fill draws nothing.
    if (sprite < 0 || !dg || w <= 0) return 1;
    return dg->DrawSprite(sprite, x, y, w, h, 0.0f, 1.0f, 1.0f, kWhite, 0.0f);
}

int CGCmpHudFrame::Stretched(int32_t sprite, int32_t x, int32_t y, float scaleX, uint32_t colour)
{
    CDGControl* dg = GetSceneDGControl();
    if (sprite < 0 || !dg) return 1;
    return dg->DrawSprite(sprite, x, y, 0.0f, scaleX, 1.0f, colour, 0.0f);
}

int32_t CGCmpHudFrame::VirtualWidth()
{
    CGScreenMode* screen = GetScreenMode();
    return screen ? screen->GetVirtualWidth() : 640;
}

CGCmpScript* CGCmpHudFrame::Ship() const
{
    CGComponent* ship = GetStage() ? GetStage()->GetJiki(0) : nullptr;
    if (!ship || ship->GetExist() == 0) return nullptr;
    // The cast gives null when the ship is not a CGCmpScript.
    return dynamic_cast<CGCmpScript*>(ship);
}
