// Hitomi's one conversation class: it plays the scenario (0 to 16) the stage
// chose, every scenario beginning with the same five steps that bring in her
// face and the dolphin's.
#pragma once
#include <cstdint>

#include "game/talk/CmpTarvoEvent.h"

#define TARVO_HITOMI_SCENARIOS(X) \
    X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16)

class CGCmpEventHitomi final : public CGCmpTarvoEvent {
public:
    static constexpr int32_t kScenarioCount = 17;

    CGCmpEventHitomi();
    ~CGCmpEventHitomi() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    // Keeps the scenario id.
    int Initialize() override;
    // The stored scenario; 0 with a logged message for an id outside 0 to 16.
    int Move(uint32_t ms, float step) override;

#define TARVO_HITOMI_DECLARE(n) virtual int Move_Scenario##n(uint32_t ms, float step);
    TARVO_HITOMI_SCENARIOS(TARVO_HITOMI_DECLARE)
#undef TARVO_HITOMI_DECLARE

    virtual int AppearBaloon1(int32_t step);
    virtual int AppearBaloon2(int32_t step);
    // The right-hand balloon A0, A1 or A2 in the given text colour.
    virtual int AppearBaloonAt(int32_t step, int32_t index, uint32_t colour);

    int SetScenarioID(int32_t id);
    int32_t GetScenarioID() const { return m_scenario; }
    // The step table of a scenario, null outside 0 to 16.
    static const TalkScript* GetScript(int32_t id);

private:
    int32_t m_scenario;
    // F1 Hitomi, F2 the dolphin, B1, B2 and the voices A0 to A2.
    TalkMembers m_members;
};
