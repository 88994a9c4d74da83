// The score an enemy was worth, rising from where it died and fading.
#pragma once
#include "scene/core/CmpScript.h"

class CGCmpESPScore : public CGCmpScript {
public:
    CGCmpESPScore();
    ~CGCmpESPScore() override;

    int InitMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;
};
