// Hitomi's ship (character 3). She always faces right, fires an eight-shot
// spread while button 0 is held and flies with her dolphin (slave 0), which
// she moves every frame. Her damage counts hits: each costs one of her shield
// points, and a survived hit gives 90 frames of invincibility. The run
// state's flow gauge is her laser gauge: grazing and items fill it, and when
// full button 1 fires her laser and the dolphin's, which burn it empty. Items
// also fill a shield gauge that restores a shield point when full.
#pragma once
#include <cstdint>

#include "game/actors/CmpJiki.h"
#include "scene/core/HitAreaModel.h"

class CGCmpIruka;
class CDGControl;

class CGCmpJikiHitomi : public CGCmpJiki {
public:
    CGCmpJikiHitomi();
    ~CGCmpJikiHitomi() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;
    int ExecComSet(CGComSet* set) override;
    int ExecComSet_Damage(CGComSet* set) override;
    int SetJikiState(int32_t state) override;
    int ResumePreviousStageState() override;
    int MoveNormal(uint32_t ms, float step, int32_t forced) override;
    int MoveStageClear(uint32_t ms, float step) override;
    int MoveFrameOut(uint32_t ms, float step) override;
    int MoveMiss(uint32_t ms, float step) override;
    int UpdateEffect(uint32_t ms, float step) override;
    int OnMiss() override;
    int AppearExplosion() override;

    virtual int DrawDown();
    virtual int DrawBody();
    virtual int DrawBlade();
    virtual int DrawLaser();
    virtual int DrawInvincibleField();
    virtual int DrawBombReady();
    virtual int ExecComSet_RequestSendEValueA(CGComSet* set);
    // An item the dolphin collected.
    virtual int OnGetItemBridge(CGComSet* set);

    int IsLaserActive() const { return m_laserActive; }
    // X 20 to 920, Y -120 to 120, Z -100 to 100 around the ship.
    CGHitAreaModelBoundaryBox* GetLaserHitArea();
    // -50 to 50 on every axis around the ship.
    CGHitAreaModelBoundaryBox* GetKasuriHitArea() { return &m_grazeBox; }
    int32_t GetShieldGauge() const { return m_shieldGauge; }
    int ShowSpeech(int32_t object);
    // Slave 0, null when it is not there.
    CGCmpIruka* GetIruka() const;

    int32_t GetHoldCount() const { return m_hold; }
    int32_t GetShotCooldown() const { return m_shotCooldown; }
    float GetLaserWidth() const { return m_laserWidth; }
    int32_t GetSpeechObject() const { return m_speechObject; }
    int32_t GetSpeechTimer() const { return m_speechTimer; }
    int32_t GetBodyCounter() const { return m_frameCounter; }

protected:
    virtual int AppearShot(uint32_t ms, float step, int32_t forced);
    virtual int MoveLaser(int32_t forced);

private:
    int Defaults();
    int FireShot(uint32_t ms, float x, float y, float rz, float vx, float vy);
    int DrawSpeech(CDGControl* dg);

    int32_t m_hold;
    int32_t m_shotCooldown;
    int32_t m_frameCounter;
    int32_t m_shieldGauge;
    int32_t m_laserActive;
    int32_t m_jitterX;
    int32_t m_jitterY;
    float m_laserWidth;
    CGHitAreaModelBoundaryBox m_laserBox;
    CGJikiField m_field;
    CGHitAreaModelBoundaryBox m_grazeBox;
    int32_t m_speechTimer;
    int32_t m_speechObject;
};
