// The "demo" or "replay" mark shown while recorded input plays back; it
// turns once about Y every 180 frames.
#pragma once
#include "scene/core/Component.h"

class CGCmpReplayMark : public CGComponent {
public:
    CGCmpReplayMark();
    ~CGCmpReplayMark() override;

    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    int32_t GetCountdown() const { return m_countdown; }

private:
    int32_t m_countdown;
};
