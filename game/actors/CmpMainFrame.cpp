/*
 * Draws the HUD frame for every stage: spare-ship icons for characters other than Zounds, then the
 * score label and its digits, positioned from the right edge of the virtual screen.
 */
#include "game/actors/CmpMainFrame.h"

#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/SceneGraphics.h"

CGCmpMainFrame::CGCmpMainFrame() = default;

CGCmpMainFrame::~CGCmpMainFrame() = default;

int CGCmpMainFrame::Draw(uint32_t, float, int32_t layer)
{
    if (layer != kLayer) return 1;
    CGTarvoState* state = CGTarvoState::GetInstance();
    if (!state) return 1;
    const _StageCommonResources& r = StageCommonResources;
    // Zounds has no spare ships.
    if (state->GetCharacter() != CHARACTER_ZOUNDS) {
        Sprite(r.sprF_LEFT, 5, 7);
        const int32_t left = state->GetJikiLeft();
        // Icons start at x=51 and step 18 while x stays below 231, so at most ten are shown
        // whatever the spare count.
        for (int32_t i = 0, x = 51; i < left && x < 231; ++i, x += 18) Sprite(r.sprF_LEFT_OBJECT, x, 6);
    }
    const int32_t vw = VirtualWidth();
    Sprite(r.sprF_SCORE, vw - 250, 9);
    CDGControl* dg = GetSceneDGControl();
    // The digits are only drawn when the digit sprite index is non-negative.
    if (dg && r.sprSCORE_0 >= 0) dg->DrawSpriteNumber(r.sprSCORE_0, vw - 175, 9, 12, state->GetScore(), 12, 1, 0xFFFFFFFF, 0.0f);
    return 1;
}
