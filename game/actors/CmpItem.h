// The pick-up a destroyed enemy leaves: it bursts out, drifts back, is drawn
// to the ship (or Hitomi's dolphin) as the character's way is, and on touch
// counts itself, scores and sends the ship its flow.
#pragma once
#include "scene/core/CmpScript.h"

class CGCmpItem : public CGCmpScript {
public:
    CGCmpItem();
    ~CGCmpItem() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;
    int CreateReflectComSets(ComSetList& list) override;
    int SetItemCode(int32_t code) override;
    int32_t GetItemCode() override;

    // 0 the flow item, 1 the power-up item.
    virtual int Configure(int32_t code);
    virtual int Vanish();
    virtual int Move_Sayuki();
    virtual int Move_Hitomi();
    virtual int Move_Iruka();
    virtual int Move_Misaki();

    int32_t GetAttracted() const { return m_attracted; }
    int32_t GetMoveCountOfItem() const { return m_moveCount; }

private:
    // Pulls toward the target within 200 units, as 20000 / r squared.
    void Magnet(const CGComponent* target);
    void Launch();

    int32_t m_moveCount;
    int32_t m_kind;
    int32_t m_layer;
    int32_t m_attracted;
};
