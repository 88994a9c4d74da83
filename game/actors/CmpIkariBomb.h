// The dolphin's anger bomb: a straight-flying billboard with the anger power.
#pragma once
#include "scene/core/CmpScript.h"

class CGCmpIkariBomb : public CGCmpScript {
public:
    CGCmpIkariBomb();
    ~CGCmpIkariBomb() override;

    int InitMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;
};
