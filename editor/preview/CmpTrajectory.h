// The tracer (move category 9, layer 13): inside one draw it replays its copy
// of the chart from the start position up to MaxFrame and marks the path frame
// by frame; then it ends itself.
#pragma once
#include "editor/core/VLXSetting.h"
#include "scene/core/Component.h"
#include "scene/script/MTCData.h"

class CGCmpTrajectory : public CGComponent {
public:
    CGCmpTrajectory();
    ~CGCmpTrajectory() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    // A time-chart mover on the chart copy and a 3D-object drawer of the
    // default model (the trace itself draws no drawer).
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    int SetMTCData(const CGMTCData& chart);
    int SetSetting(const CVLXSetting& setting);

private:
    CGMTCData m_chart;
    CVLXSetting m_setting;
};
