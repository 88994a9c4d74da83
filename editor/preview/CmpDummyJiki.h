// A stand-in player ship (move category 1) so that aiming replications find a
// ship; the arrow keys or the joystick move it during a play.
#pragma once
#include "scene/core/Component.h"

class CGCmpDummyJiki : public CGComponent {
public:
    CGCmpDummyJiki() = default;
    ~CGCmpDummyJiki() override;

    int InitMembers() override { return 1; }
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;
};
