/*
 * Draws Sayuki's HUD frame on its layer from fixed sprite positions. It reads the bomb stock, shot
 * level and flow from CGTarvoState and the blade gauge from the ship. A missing state or ship
 * counts as zero. Stock pips are spaced 40 pixels apart, power segments 10. The flow and blade
 * bars are one sprite stretched to the value.
 */
#include "game/actors/CmpSayukiFrame.h"

#include "game/actors/CmpJikiSayuki.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommonResources.h"

namespace {
constexpr uint32_t kGreen = 0xFF6BFF9F;
constexpr uint32_t kRed = 0xFFFF8080;
}  // namespace

CGCmpSayukiFrame::CGCmpSayukiFrame() = default;

CGCmpSayukiFrame::~CGCmpSayukiFrame() = default;

int CGCmpSayukiFrame::Draw(uint32_t, float, int32_t layer)
{
    if (layer != kLayer) return 1;
    const _StageCommonResources& r = StageCommonResources;
    CGTarvoState* state = CGTarvoState::GetInstance();
    const int32_t vw = VirtualWidth();
    Sprite(r.sprFS_FIconMain, 2, 428);
    Sprite(r.sprFS_FIconSub, vw - 233, 428);
    Sprite(r.sprFS_ImaginFlow, 58, 431);
    Sprite(r.sprFS_FBStock, vw - 180, 431);
    const int32_t stock = state ? state->GetFlowStock() : 0;
    // Three in stock draws pips at vw-180, vw-140 and vw-100.
    for (int32_t i = 0; i < stock; ++i) Sprite(r.sprFS_FBStockObj, vw - 180 + 40 * i, 450);
    Sprite(r.sprFS_Power, 236, 461);
    const int32_t level = state ? state->GetShotLevel() : 0;
    for (int32_t i = 0; i < level; ++i) Sprite(r.sprFS_PowerGauge, 273 + 10 * i, 460);
    Sprite(r.sprFS_FlowGauge, 69, 445);
    const float flow = static_cast<float>(state ? state->GetFlow() : 0);
    // The stretch is flow/5; a flow of 100 stretches the bar by 20.
    Stretched(r.sprFS_FlowGaugeObj, 71, 447, flow / 5.0f, kGreen);
    Sprite(r.sprFS_Blade, 58, 460);
    Sprite(r.sprFS_BladeGauge, 88, 462);
    auto* ship = dynamic_cast<CGCmpJikiSayuki*>(Ship());
    const int32_t blade = ship ? ship->GetBladeGauge() : 0;
    uint32_t colour = kGreen;
    // The blade bar turns red while the blade is active or the gauge is below BLADE_COST; with no
    // ship it stays green.
    if (ship && (ship->IsBladeActive() || blade < GameRules.BLADE_COST)) colour = kRed;
    // The share of BLADE_CAPACITY is scaled by 139/5 to give the stretch.
    Stretched(r.sprFS_FlowGaugeObj, 90, 464, HudShare(blade, GameRules.BLADE_CAPACITY) * 139.0f / 5.0f, colour);
    return 1;
}
