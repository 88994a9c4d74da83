// Sayuki's ship (character 1). She faces right or left and turns at will;
// fires volleys, or a rapid stream with missiles while the shot button is
// held; swings a blade that a held button turns into a screen-wide laser.
// Blade and laser share one energy gauge. She has no shield: any damage ends
// her unless a flow-break stock is there, which fires the automatic bomb.
//
// Logical buttons: 0 shot (held), 1 turn (pushed), 2 blade and laser (held).
// A swing lasts BLADE_FREEZE + 12 frames: steps 0 to 11 cut, the rest freeze;
// holding button 2 through the whole swing starts the laser, which burns the
// gauge and locks the laser out until the gauge is back at half capacity.
#pragma once
#include "game/actors/CmpJiki.h"
#include "scene/core/HitAreaModel.h"

class CGCmpJikiSayuki : public CGCmpJiki {
public:
    CGCmpJikiSayuki();
    ~CGCmpJikiSayuki() override;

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
    virtual int DrawBlade();
    virtual int DrawLaser();
    virtual int DrawInvincibleField();
    virtual int DrawBoost();
    virtual int DrawBombReady();
    virtual int ExecComSet_RequestSendEValueA(CGComSet* set);

    // Queries of the scene's hit checks and the HUD.
    int IsBladeActive() const { return m_bladeStep >= 0 ? 1 : 0; }
    int IsBladeFrozen() const { return m_bladeStep > 11 ? 1 : 0; }
    int IsLaserActive() const { return m_laserActive; }
    CGHitAreaModelBoundaryBox* GetBladeHitArea();
    CGHitAreaModelBoundaryBox* GetLaserHitArea();
    int32_t GetBladeGauge() const { return m_gauge; }
    int IsBombReady();

    int32_t GetHoldCount() const { return m_hold; }
    int32_t GetBladeStep() const { return m_bladeStep; }
    int32_t GetLaserLockout() const { return m_lockout; }
    int32_t GetLaserArmed() const { return m_armed; }
    float GetLaserWidth() const { return m_laserWidth; }
    int32_t GetFacing() const { return m_facing; }
    int32_t GetTurning() const { return m_turning; }
    const CGJikiField& GetField() const { return m_field; }
    int SetBladeGauge(int32_t gauge) { m_gauge = gauge; return 1; }

protected:
    virtual int AppearShot(uint32_t ms, float step, int32_t forced);
    virtual int AppearShot_Normal(uint32_t ms, float step, int32_t forced);
    virtual int AppearShot_Rapid(uint32_t ms, float step, int32_t forced);
    virtual int AppearShot_Missile(uint32_t ms, float step, int32_t forced);
    virtual int MoveBlade(int32_t forced);
    virtual int MoveLaser();
    virtual int OnFlowFull();
    virtual int AppearBomb();

private:
    int Defaults();
    int ResetWeapons();
    // +1 facing right, -1 facing left.
    float Forward() const { return m_facing ? 1.0f : -1.0f; }
    int FireMissile(uint32_t ms, float vx0);

    int32_t m_hold;
    int32_t m_shotCooldown;
    int32_t m_missileCooldown;
    int32_t m_bladeStep;
    int32_t m_gauge;
    CGHitAreaModelBoundaryBox m_bladeBox;
    int32_t m_lockout;
    int32_t m_armed;
    int32_t m_laserActive;
    int32_t m_jitterX;
    int32_t m_jitterY;
    float m_laserWidth;
    CGHitAreaModelBoundaryBox m_laserBox;
    CGJikiField m_field;
    int32_t m_facing;
    int32_t m_turning;
};
