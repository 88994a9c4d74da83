/*
 * Draws Misaki's HUD frame: her icon and labels, a shield gauge filled in proportion to the ship's
 * shield out of MISAKI_SHIELD_MAX, an energy gauge filled from the flow out of 316, and one stock
 * icon for each shot level.
 */
#include "game/actors/CmpMisakiFrame.h"

#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/CmpScript.h"

CGCmpMisakiFrame::CGCmpMisakiFrame() = default;

CGCmpMisakiFrame::~CGCmpMisakiFrame() = default;

int CGCmpMisakiFrame::Draw(uint32_t, float, int32_t layer)
{
    if (layer != kLayer) return 1;
    const _StageCommonResources& r = StageCommonResources;
    Sprite(r.sprMisakiICON, 21, 419);
    Sprite(r.sprEnergyLabel, 80, 434);
    Sprite(r.sprSHIELDLabel, 75, 453);
    Sprite(r.sprEnergyFrame, 153, 432);
    Sprite(r.sprSHIELDFrame, 153, 432);
    Sprite(r.sprBOMBLabel, 575, 453);
    CGCmpScript* ship = Ship();
    CGTarvoState* state = CGTarvoState::GetInstance();
    // When there is no ship, the shield share is taken from 0, so the gauge shows empty.
    Fill(r.sprSHIELDGauge, 156, 435, HudShare(ship ? ship->GetShield() : 0, GameRules.MISAKI_SHIELD_MAX), 404, 32);
    // The flow only counts when both the ship and the game state exist.
    Fill(r.sprEnergyGauge, 157, 436, HudShare(ship && state ? state->GetFlow() : 0, 316), 204, 15);
    const int32_t bombs = state ? state->GetShotLevel() : 0;
    // Stock icons start at x=640, 36 apart.
    for (int32_t i = 0; i < bombs; ++i) Sprite(r.sprFS_FBStockObj, 640 + 36 * i, 456);
    return 1;
}
