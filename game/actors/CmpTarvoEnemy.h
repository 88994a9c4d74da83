// Every enemy of the game. Motion, shots and looks come from its property;
// this class adds what happens when a hit leaves its shield at 0: the scaled
// score, the explosion, the items, the score pop-up and the debris, in that
// order (the order of the random draws a replay repeats).
#pragma once
#include "scene/core/CmpScript.h"

class CGCmpTarvoEnemy : public CGCmpEnemy {
public:
    CGCmpTarvoEnemy();
    ~CGCmpTarvoEnemy() override;

    int DoEffect(CGComponent* source, ComSetList& list) override;
    int DoEffect(ComSetList& list) override;
    int32_t GetScore() override;

    virtual int Explode();
    virtual int ExplodeSmall();
    virtual int ExplodeLarge();
    virtual int ExplodeAlwaysLarge();
    virtual int AppearItems();
    virtual int AppearScore(int32_t score);
    virtual int AppearPieces();

    // How many items the destruction drops.
    int32_t CountItems();
};
