// Misaki's penetrating shot: its power grows as the shot level falls and it
// survives a fixed number of hits, whatever their damage.
#pragma once
#include "scene/core/CmpScript.h"

class CGCmpHeavyShot : public CGCmpScript {
public:
    CGCmpHeavyShot();
    ~CGCmpHeavyShot() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;
    int32_t GetPower() override;
    int ExecComSet_Damage(CGComSet* set) override;

    // x8, x4, x2 for levels 0, 1, 2; any other level keeps the power.
    virtual int ApplyShotLevel(int32_t level);
    virtual int AppearMuzzleFlash();

private:
    int32_t m_heavyPower;
    int32_t m_moves;
};
