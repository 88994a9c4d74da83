// The preview's overlay (move category 13, layer 14): the selected chart's clip
// area, the view setting's reference cube and a small axis cross in the lower
// left corner of the pane.
#pragma once
#include "scene/core/Component.h"

class CGMTCData;
class CVLXSetting;

class CGCmpAxis : public CGComponent {
public:
    CGCmpAxis() = default;
    ~CGCmpAxis() override;

    int InitMembers() override { return 1; }
    int Move(uint32_t, float) override { return 1; }
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    int DrawClipArea(const CGMTCData& chart, const CVLXSetting& setting);
    int DrawReferCube(const CVLXSetting& setting);
    int DrawAxes(const CVLXSetting& setting);
};
