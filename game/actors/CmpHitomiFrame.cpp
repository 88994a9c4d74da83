/*
 * Draws Hitomi's HUD on the frame's layer. It shows fixed labels and frames and one box per shield
 * point, 37 pixels apart. Three fills follow, 376, 130 and 130 pixels wide: the game state's flow
 * against HITOMI_GAUGE_MAX, the ship's shield gauge, and the CGCmpIruka's anger. With no live
 * ship, every value read through the ship is 0.
 */
#include "game/actors/CmpHitomiFrame.h"

#include "game/actors/CmpIruka.h"
#include "game/actors/CmpJikiHitomi.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommonResources.h"

CGCmpHitomiFrame::CGCmpHitomiFrame() = default;

CGCmpHitomiFrame::~CGCmpHitomiFrame() = default;

int CGCmpHitomiFrame::Draw(uint32_t, float, int32_t layer)
{
    if (layer != kLayer) return 1;
    const _StageCommonResources& r = StageCommonResources;
    Sprite(r.sprIconHitomi_N, 22, 420);
    Sprite(r.sprBURNLabel, 96, 424);
    Sprite(r.sprShieldLabel, 84, 446);
    Sprite(r.sprBURNFrame, 151, 427);
    Sprite(r.sprShieldFrame, 262, 450);
    Sprite(r.sprIconIruka_N, 569, 421);
    Sprite(r.sprIkariLabel, 624, 444);
    Sprite(r.sprIkariFrame, 654, 450);
    auto* ship = dynamic_cast<CGCmpJikiHitomi*>(Ship());
    const int32_t points = ship ? ship->GetShield() : 0;
    for (int32_t i = 0; i < points; ++i) Sprite(r.sprShieldBox, 151 + 37 * i, 448);
    CGTarvoState* state = CGTarvoState::GetInstance();
    const int32_t flow = state ? state->GetFlow() : 0;
    // HudShare gives the fill's share of the full width; if it returns 0.5, then 188 of the 376
    // pixels are drawn.
    Fill(r.sprBURNGauge, 153, 429, HudShare(flow, GameRules.HITOMI_GAUGE_MAX), 376, 7);
    // 32 frames on, 32 off.
    if (flow == GameRules.HITOMI_GAUGE_MAX && (GetFrame() & 32) == 0) Sprite(r.sprReadyToBurn, 419, 444);
    const int32_t gauge = ship ? ship->GetShieldGauge() : 0;
    Fill(r.sprShieldGauge, 264, 452, HudShare(gauge, GameRules.HITOMI_SHIELD_GAUGE_MAX), 130, 7);
    CGCmpIruka* iruka = ship ? ship->GetIruka() : nullptr;
    // The anger is drawn with the shield gauge's sprite.
    Fill(r.sprShieldGauge, 656, 452, HudShare(iruka ? iruka->GetAnger() : 0, GameRules.IRUKA_ANGRY_MAX), 130, 7);
    return 1;
}
