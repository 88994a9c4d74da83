/*
 * Picks the bomb cut-in height: 286 when the game state reports character 2, 304 otherwise.
 */
#include "game/actors/CmpMisakiBomb.h"

#include "game/app/TarvoState.h"

CGCmpMisakiBomb::CGCmpMisakiBomb() = default;

CGCmpMisakiBomb::~CGCmpMisakiBomb() = default;

int32_t CGCmpMisakiBomb::GetCutInY() const
{
    CGTarvoState* state = CGTarvoState::GetInstance();
    return state && state->GetCharacter() == 2 ? 286 : 304;
}
