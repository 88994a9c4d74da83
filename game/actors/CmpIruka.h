// Hitomi's dolphin: a slave of her ship that she moves every frame. It follows
// behind and below her and fires with her; button 2 places it 150 away in the
// held direction, where it fires its own pattern, and recalls it. Placed, it
// absorbs her shots (each answered with a fan of five) and the enemy's, and
// grows angry; full anger sends a ring of eight anger bombs. It fires its own
// laser along with hers, fed by the same gauge.
//
// Position modes, numbered like a numeric keypad: 0 follow, 5 collect (back
// to the ship), 1 to 4 and 6 to 9 placed in that direction. It faces left in
// modes 1, 4 and 7.
#pragma once
#include <cstdint>

#include "scene/core/CmpScript.h"
#include "scene/core/HitAreaModel.h"

class CGCmpIruka : public CGCmpScript {
public:
    CGCmpIruka();
    ~CGCmpIruka() override;

    int Initialize() override;
    int Move(uint32_t ms, float step) override;
    int Draw(uint32_t ms, float step, int32_t layer) override;
    int DrawQueue() override;
    int ExecComSet(CGComSet* set) override;

    virtual int SetTargets(float x, float y, float z, float rx, float ry, float rz);
    virtual int SetTarget(int32_t i, float v);
    virtual float GetTarget(int32_t i);
    virtual int AddTarget(int32_t i, float v);
    virtual int Place(CGComponent* ship);
    virtual int IsSet();
    virtual int Move_Normal(uint32_t ms, float step);
    virtual int Move_Set(uint32_t ms, float step);
    virtual int Move_Collect(uint32_t ms, float step);
    virtual int DrawLaser();
    virtual int ExecComSet_RequestSnedEValueA(CGComSet* set);

    // The scene's checks: the answer to an absorbed shot, anger.
    int AppearShot_Counter();
    int AddAnger(int32_t n);
    int32_t GetAnger() const { return m_anger; }
    int IsAngry() const;
    // X 0 to 900, Y -120 to 120, Z -100 to 100, mirrored when facing left,
    // then 20 further forward.
    CGHitAreaModelBoundaryBox* GetLaserHitArea();
    int SetLaser(int32_t flag);
    int IsLaserActive() const { return m_laserActive; }
    int ShowSpeech(int32_t object);
    int FacesRight() const;

    int32_t GetMode() const { return m_mode; }
    int32_t GetCooldown() const { return m_cooldown; }
    float GetLaserWidth() const { return m_laserWidth; }
    int32_t GetSpeechObject() const { return m_speechObject; }

protected:
    int AppearShot_Normal();
    int AppearShot_Set();
    int AppearShot_AngryBomb();
    int MoveLaser();

private:
    // The scene's ship, null without one.
    CGComponent* Ship() const;
    int32_t ShipState() const;
    int Forced() const;
    // One shot of the dolphin: requested, placed, sent, never absorbed again.
    int Fire(float x, float y, float rz, float vx, float vy);

    float m_targets[6];
    int32_t m_sway;
    int32_t m_mode;
    int32_t m_cooldown;
    int32_t m_anger;
    int32_t m_laserActive;
    int32_t m_jitterX;
    int32_t m_jitterY;
    float m_laserWidth;
    CGHitAreaModelBoundaryBox m_laserBox;
    int32_t m_speechTimer;
    int32_t m_speechObject;
};
