// The burst shown where an option is added: it swells and fades in 16 moves.
#pragma once
#include <cstdint>

#include "scene/core/Component.h"

class CGCmpOptionPulse : public CGComponent {
public:
    CGCmpOptionPulse();
    ~CGCmpOptionPulse() override;

    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;

    int32_t GetCounter() const { return m_counter; }

private:
    int32_t m_counter;
};
