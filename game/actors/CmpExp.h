// Zounds' three-part explosion: an invisible starter (with its mover) that
// throws out three swelling explosion meshes and removes itself.
#pragma once
#include "scene/core/Component.h"
#include "scene/core/Mover.h"

class CGCmpExp : public CGComponent {
public:
    CGCmpExp();
    ~CGCmpExp() override;

    int Initialize() override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;
};

// At the first move of its component: the three explosions and the sound.
class CGMovExp : public CGCharaMover {
public:
    int Mover(uint32_t ms, float step) override;
};
