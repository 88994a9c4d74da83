// One of Hitomi's wings falling away after a miss, flapping through three
// patterns until it has dropped out of sight.
#pragma once
#include "scene/core/Component.h"

class CGCmpDownWing : public CGComponent {
public:
    CGCmpDownWing();
    ~CGCmpDownWing() override;

    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;
};
