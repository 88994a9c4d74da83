// The base of the four player ships: the ship state machine (appear, normal,
// stage-clear turn, fly-out, miss), the invincibility counter and the order of
// a ship's frame. Each ship supplies its state moves, damage and weapons; the
// parts several ships share (the appear move, the miss explosion, the
// invincibility field, the turn and fly-out, the steps of normal flight, the
// weapons' gate and shots, the flow gauge, the shield carried between stages,
// the body and laser pictures) are here for them to call.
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
// The flow gauge of Zounds, Sayuki and Misaki runs from 0 to this.
constexpr int32_t JIKI_FLOW_MAX = 316;

class CGCmpShot;
class CGTarvoState;

// One frame of a laser's width on its gauge: up by 0.1 to 1 while the gauge
// is above 0, else down by 0.1 to 0. Sayuki's, Hitomi's and the dolphin's
// lasers all fade this way, so Hitomi's and the dolphin's end together.
float StepLaserWidth(float width, int32_t gauge);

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
    // Right, left, up and down move X and Y by `speed`.
    int MoveByInput(float speed);
    // A forced position of -1 pulls X toward -250, one of 1 toward 250, and
    // either pulls Y toward 0, at `speed` a frame; 0 pulls nowhere.
    int PullToForcedPlace(int32_t forced, float speed);
    // The flight of the ships that turn (Sayuki, Misaki) once the speed is
    // known: a push of button 1 flips *facing (1 right, 0 left) with the swing
    // sound; a forced position of -1 faces right, 1 left (the sound when that
    // changes the facing) and pulls the ship there; input moves it; Rz turns
    // toward 0 or pi at 0.4 a frame, *turning 1 until it arrives; clamp; bank.
    int FlyTurning(float speed, int32_t forced, int32_t swingSound, int32_t* facing, int32_t* turning);
    // The run state's shot level, 0 without a run state.
    static int32_t ShotLevel();
    // A weapon's gate: 1 when button 0 is held, *cooldown is 0 and the scene
    // does not hold the ship; otherwise *cooldown counts down toward 0.
    int ReadyToFire(int32_t* cooldown, int32_t forced);
    // A CGCmpShot at (x, y, Z) turned rz about Z, moving at (vx, vy, 0); null
    // when it could not be made.
    CGCmpShot* MakeShot(float x, float y, float rz, float vx, float vy);
    // One of the ship's shots filed into the ship shots; a refused or missing
    // one gives 0 (a refused one is deleted).
    int RequestShot(uint32_t ms, CGComponent* shot);
    // MakeShot, then RequestShot.
    int FireShot(uint32_t ms, float x, float y, float rz, float vx, float vy);
    // The run state's flow gauge raised by n, at most JIKI_FLOW_MAX; *full is
    // 1 when it is now at the top. A run state missing or refusing the value
    // writes `failLine` and gives 0.
    int AddFlow(int32_t n, int32_t* full, const char* failLine);
    // A full flow gauge announced: the message of `kind` in the effects and
    // the sound "FlowStock".
    int AnnounceFlow(int32_t kind);
    // The shield taken over from the run state at a stage start; the run
    // state, or null after the ship's line when it is missing or the shield
    // cannot be set.
    CGTarvoState* ResumeShield(const char* className);
    // The shield and `optionCount` kept in the run state for the next stage.
    int KeepForNextStage(int32_t optionCount);
    // The frames in which an invincible ship's body is not drawn: every other
    // pair of state frames while EnableDamaging is 0.
    int IsBlinkedOut() const;
    // The body object at the ship's position and rotation, overall size
    // `overall`, skipped when blinked out.
    int DrawBodyObject(int32_t object, float overall);
    // The laser picture ("Laser", additive, culling off) at (x, Y + jitterY,
    // Z), X scale sx and height `width`.
    int DrawLaserPicture(float x, int32_t jitterY, float sx, float width);
    // The low-shield trail: a ship smoke at (x, Y, Z) in the effects; a
    // failure writes `failLine`.
    int AppearTrailSmoke(uint32_t ms, float x, const char* failLine);
    // The shield warning at the ship's projected place, `dy` pixels lower.
    int AppearShieldWarning(uint32_t ms, int32_t dy);

    int32_t m_stateFrame;
    int32_t m_jikiState;
    int32_t m_invincible;
};
