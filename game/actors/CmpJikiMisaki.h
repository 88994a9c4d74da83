// Misaki's ship (character 2). The run state's shot level sizes her: a ratio
// of 0.25 to 1.0 scales her body, her hit box, her shield capacity and the
// spread of her shots, and each level adds a weapon family (heavy shots,
// valcans, smart missiles, backward laser shots). Hits wear her shield down
// by their power; it recovers while she holds no button. A manual bomb trades
// a shot level for a screen-clearing bomb and a full shield. The shot level
// is her bomb stock too.
//
// Recovery, each frame: while button 0 or 2 is held or the scene holds her,
// the timer is set to MISAKI_SHIELD_RECOVER_INTERVAL; otherwise a timer above
// 0 counts down, and at 0 it is set again and MISAKI_SHIELD_RECOVER comes
// back. So with the defaults an idle Misaki regains 7 every second frame, the
// first in the frame after the one in which she let go.
#pragma once
#include <cstdint>

#include "game/actors/CmpJiki.h"

class CGCmpJikiMisaki : public CGCmpJiki {
public:
    CGCmpJikiMisaki();
    ~CGCmpJikiMisaki() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;
    int ExecComSet(CGComSet* set) override;
    int ExecComSet_Damage(CGComSet* set) override;
    int SetJikiState(int32_t state) override;
    int ResumePreviousStageState() override;
    int MoveStageClear(uint32_t ms, float step) override;
    int MoveFrameOut(uint32_t ms, float step) override;
    int MoveMiss(uint32_t ms, float step) override;
    int UpdateEffect(uint32_t ms, float step) override;
    int OnMiss() override;
    int AppearExplosion() override;
    int MoveNormal(uint32_t ms, float step, int32_t forced) override;

    virtual int DrawBody();
    virtual int DrawInvincibleField();
    virtual int DrawTail();
    virtual int ExecComSet_RequestSendEValueA(CGComSet* set);

    // 0.25, 0.5, 0.75, 1.0 by the run state's shot level 0 to 3.
    static float GetSizeRatio();
    // MISAKI_SHIELD_MAX x the ratio, truncated.
    static int32_t GetShieldMax();

    int32_t GetHoldCount() const { return m_hold; }
    int32_t GetRecoveryTimer() const { return m_recoveryTimer; }
    int32_t GetFacing() const { return m_facing; }
    int32_t GetTurning() const { return m_turning; }
    const CGJikiField& GetField() const { return m_field; }

protected:
    virtual int AppearShot(uint32_t ms, float step, int32_t forced);
    virtual int AppearShot_NormalShot(uint32_t ms, int32_t forced, int32_t variant);
    virtual int AppearShot_Valcan(uint32_t ms, int32_t forced, int32_t variant);
    virtual int AppearShot_Missile(uint32_t ms, int32_t forced, int32_t variant);
    virtual int AppearShot_Laser(uint32_t ms, int32_t forced, int32_t variant);
    virtual int MoveBomb(int32_t forced);
    virtual int AppearBomb();
    virtual int ProcessHitArea();
    virtual int RecoverShield(int32_t forced);
    virtual int OnFlowFull();

private:
    int Defaults();
    // +1 facing right, -1 facing left.
    float Forward() const { return m_facing ? 1.0f : -1.0f; }

    int32_t m_hold;
    int32_t m_heavyCooldown;
    int32_t m_valcanCooldown;
    int32_t m_missileCooldown;
    int32_t m_laserCooldown;
    int32_t m_recoveryTimer;
    int32_t m_heavyCount;
    int32_t m_laserCount;
    CGJikiField m_field;
    int32_t m_facing;
    int32_t m_turning;
};
