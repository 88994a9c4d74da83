/*
 * Draws Zounds' HUD on its own layer. The icon, labels and frames go at fixed screen positions,
 * then the shield gauge is filled by the ship's share of ZOUNDS_SHIELD_MAX and the energy gauge by
 * the state's flow against 316.
 */
#include "game/actors/CmpZoundsFrame.h"

#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/CmpScript.h"

CGCmpZoundsFrame::CGCmpZoundsFrame() = default;

CGCmpZoundsFrame::~CGCmpZoundsFrame() = default;

int CGCmpZoundsFrame::Draw(uint32_t, float, int32_t layer)
{
    if (layer != kLayer) return 1;
    const _StageCommonResources& r = StageCommonResources;
    Sprite(r.sprZoundsICON, 21, 419);
    Sprite(r.sprSHIELDLabel, 86, 422);
    Sprite(r.sprENERGYLabel, 88, 450);
    Sprite(r.sprSHIELDFrame, 178, 426);
    Sprite(r.sprENERGYFrame, 178, 455);
    CGCmpScript* ship = Ship();
    // Without a ship the shield gauge is drawn empty.
    const int32_t shield = ship ? ship->GetShield() : 0;
    Fill(r.sprSHIELDGauge, 179, 427, HudShare(shield, GameRules.ZOUNDS_SHIELD_MAX), 510, 9);
    CGTarvoState* state = CGTarvoState::GetInstance();
    // Without a state the flow counts as 0.
    Fill(r.sprENERGYGauge, 179, 456, HudShare(state ? state->GetFlow() : 0, 316), 510, 4);
    return 1;
}
