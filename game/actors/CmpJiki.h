// The base of the four player ships: the ship state machine (appear, normal,
// stage-clear turn, fly-out, miss), the invincibility counter and the order of
// a ship's frame. Each ship supplies its state moves, damage and weapons; the
// parts several ships share (the appear move, the miss explosion, the
// invincibility field, the turn and fly-out) are here for them to call.
//
// A frame (Move): invincibility counts down; outside the miss state the ship
// attacks, and is damageable once the counter is 0; the state's move (a forced
// position holds the counter at 60 or more in state 1); the field; frame
// counters; the matrix.
#pragma once
#include <cstdint>

#include "scene/core/CmpScript.h"

enum JikiState : int32_t {
    JIKI_NONE = -1,
    JIKI_APPEAR = 0,
    JIKI_NORMAL = 1,
    JIKI_STAGECLEAR = 2,
    JIKI_FRAMEOUT = 3,
    JIKI_MISS = 4,
};

constexpr int32_t JIKI_INVINCIBLE_FRAMES = 180;

// The invincibility field of Sayuki, Misaki and Hitomi: a pulsing alpha, two
// turning angles and a size that shrinks with the counter.
struct CGJikiField {
    float angle[3] = {0.0f, 0.0f, 0.0f};
    int32_t blink = 255;
    int32_t blinkStep = 6;
    float size = 1.0f;

    void Reset();
    // One frame of the field for the ship's invincibility counter.
    void Update(int32_t invincible);
    // "InvincibleField" twice at the ship, culling off.
    int Draw(const CGComponent* ship) const;
};

class CGCmpJiki : public CGCmpScript {
public:
    CGCmpJiki();
    ~CGCmpJiki() override;

    int InitMembers() override;
    int ReleaseMembers() override;
    int Initialize() override;
    int Move(uint32_t ms, float step) override;

    virtual int SetJikiState(int32_t state);
    virtual int ResumePreviousStageState() = 0;
    virtual int MoveAppear(uint32_t ms, float step);
    virtual int MoveNormal(uint32_t ms, float step, int32_t forced) = 0;
    virtual int MoveStageClear(uint32_t ms, float step) = 0;
    virtual int MoveFrameOut(uint32_t ms, float step) = 0;
    virtual int MoveMiss(uint32_t ms, float step) = 0;
    virtual int UpdateEffect(uint32_t ms, float step) = 0;
    virtual int32_t GetJikiState();
    virtual int OnMiss();
    virtual int AppearExplosion() = 0;

    int32_t GetStateFrame() const { return m_stateFrame; }
    int32_t GetInvincible() const { return m_invincible; }
    int SetInvincible(int32_t frames) { m_invincible = frames; return 1; }

protected:
    // Shared state moves. The turn to Rz 0 at 0.4 per frame (Sayuki, Misaki):
    // *turning is 1 until arrival, when "JikiAppear" plays and state 3 begins.
    int MoveStageClearTurn(float step, int32_t* turning);
    // Flags off, X acceleration 0.4, one integration (Sayuki, Hitomi).
    int MoveFrameOutCommon(float step);
    // Stopped where it was hit; 1 once the state has lasted over 40 frames,
    // when the exist flag has been cleared.
    int MoveMissCommon(float step);
    // Seven sparks, fifteen smokes and the down sound (-1 for none): 59 draws.
    int AppearExplosionParts(int32_t downSound);
    // Routing of every ship: code 28 to ExecComSet_Damage, 29 to the ship's
    // item handler, the rest to CGCmpScript; a null set logs the ship's line.
    int RouteComSet(CGComSet* set, const char* className, int (CGCmpJiki::*onItem)(CGComSet*));
    // The shield damage of Sayuki and Misaki: while damageable a positive
    // damage comes off the shield (not below 0); at 0 or below the ship misses.
    int ApplyShieldDamage(CGComSet* set);
    // X and Y kept within half the virtual screen.
    int ClampToScreen();
    // The bank of Sayuki, Misaki and Hitomi: Rx 0.06 a frame toward -1.2, or
    // away from it by the held up or down, within 0.4 of it.
    int BankRx();
    // The low-shield trail: a ship smoke at (x, Y, Z) in the effects; a
    // failure writes `failLine`.
    int AppearTrailSmoke(uint32_t ms, float x, const char* failLine);
    // The shield warning at the ship's projected place, `dy` pixels lower.
    int AppearShieldWarning(uint32_t ms, int32_t dy);

    int32_t m_stateFrame;
    int32_t m_jikiState;
    int32_t m_invincible;
};
