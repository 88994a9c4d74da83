/*
 * Hitomi's ship in play: each frame raises a body counter, runs the shared ship frame
 * (invincibility, flags and the state's move), then moves the dolphin slave and counts down the
 * speech bubble. In normal flight, input moves the ship, button 0 fires an eight-shot volley every
 * fourth frame, and a full flow gauge lets button 1 start a laser that drains the gauge until it
 * and the laser's width are both 0. Damage and items change the shield, the shield gauge and the
 * run state's flow gauge. Draw runs once per registered layer and picks its pictures by state and
 * layer, with the speech object and timer set by ShowSpeech.
 */
#include "game/actors/CmpJikiHitomi.h"

#include <cmath>
#include <new>

#include "base/LogFile.h"
#include "base/Utils.h"
#include "game/actors/ActorKit.h"
#include "game/actors/CmpDownWing.h"
#include "game/actors/CmpIruka.h"
#include "game/actors/CmpShot.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommon.h"
#include "game/scenes/StageCommonResources.h"
#include "media/input/DIControl.h"
#include "platform/Random.h"
#include "scene/core/Categories.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"
#include "scene/script/ComSet.h"

namespace {

// Pixels per frame, both for input movement and for the pull toward a forced position.
constexpr float kSpeed = 7.0f;
// Invincibility after a hit, shorter than the 180 frames of JIKI_INVINCIBLE_FRAMES.
constexpr int32_t kHitInvincible = 90;
// How long ShowSpeech keeps a bubble; Move counts it down.
constexpr int32_t kSpeechFrames = 120;
// In the miss state the ship and the dolphin fall to this Y and stop there.
constexpr float kFallFloor = -304.0f;

// rnd(lo, hi): one draw.
float Rnd(float lo, float hi) { return RandomFloat(0.0f, lo, hi - lo); }

// Callers treat a null run state as having none: no laser, and a failed item.
CGTarvoState* State() { return CGTarvoState::GetInstance(); }

}  // namespace

CGCmpJikiHitomi::CGCmpJikiHitomi()
{
    // Fields hold their defaults before Initialize runs.
    CGCmpJikiHitomi::InitMembers();
}

CGCmpJikiHitomi::~CGCmpJikiHitomi() = default;

// InitMembers, ReleaseMembers and Initialize all call this, so each leaves the same starting
// values.
int CGCmpJikiHitomi::Defaults()
{
    m_hold = 0;
    m_shotCooldown = 0;
    m_frameCounter = 0;
    m_shieldGauge = 0;
    m_laserActive = 0;
    m_jitterX = 0;
    m_jitterY = 0;
    m_laserWidth = 0.0f;
    m_laserBox.Clear();
    m_field.Reset();
    m_grazeBox.SetBox(-50.0f, -50.0f, -50.0f, 50.0f, 50.0f, 50.0f);
    // A timer of -1 means no bubble, and DrawSpeech draws only while the timer is 0 or more.
    m_speechTimer = -1;
    m_speechObject = -1;
    return 1;
}

int CGCmpJikiHitomi::InitMembers()
{
    return Defaults();
}

int CGCmpJikiHitomi::ReleaseMembers()
{
    Defaults();
    return CGCmpJiki::ReleaseMembers();
}

int CGCmpJikiHitomi::Initialize()
{
    if (!CGCmpJiki::Initialize()) return 0;
    Defaults();
    SetShield(GameRules.HITOMI_SHIELD_MAX);
    SetPower(0);
    SetEnableAttacking(1);
    // Damaging starts off; the shared frame turns it on once the invincibility counter reaches 0.
    SetEnableDamaging(0);
    if (!SetCubeHitBox(this, 2.0f)) return 0;
    auto* iruka = new (std::nothrow) CGCmpIruka();
    // The dolphin starts at (-480, 0, 0). Any failed step deletes it, and deleting a null pointer
    // does nothing.
    if (!iruka || !iruka->Initialize() || !iruka->SetPos(-480.0f, 0.0f, 0.0f)) {
        delete iruka;
        return 0;
    }
    // Its position is its own: it does not follow the ship's matrix.
    if (AddSlave(iruka, 0) < 0) {
        delete iruka;
        PrintError("CGCmpJikiHitomi::Initialize : イルカを出現させられませんでした。\n");
        return 0;
    }
    SetRotSequence(2, 0, 1);
    return 1;
}

CGCmpIruka* CGCmpJikiHitomi::GetIruka() const
{
    // The cast gives null when slave 0 is missing or is not a CGCmpIruka.
    return dynamic_cast<CGCmpIruka*>(GetSlave(0));
}

int CGCmpJikiHitomi::SetJikiState(int32_t state)
{
    // Each state change clears the hold count, the cooldown, the body counter and the laser flag.
    // The laser width and the jitter are kept.
    CGCmpJiki::SetJikiState(state);
    m_hold = 0;
    m_shotCooldown = 0;
    m_frameCounter = 0;
    m_laserActive = 0;
    return 1;
}

int CGCmpJikiHitomi::ResumePreviousStageState()
{
    CGTarvoState* state = ResumeShield("CGCmpJikiHitomi");
    if (!state) return 0;
    // The shield gauge comes back from the option count that MoveStageClear stored through
    // KeepForNextStage.
    m_shieldGauge = state->GetOptionCount();
    return 1;
}

int CGCmpJikiHitomi::ShowSpeech(int32_t object)
{
    // A later call replaces the bubble and restarts its 120 frames.
    m_speechObject = object;
    m_speechTimer = kSpeechFrames;
    return 1;
}

// ---- the frame ----

int CGCmpJikiHitomi::Move(uint32_t ms, float step)
{
    // Raised before the state move runs, so the shots and the body animation see this frame's
    // count.
    ++m_frameCounter;
    if (!CGCmpJiki::Move(ms, step)) {
        PrintError("CGCmpJikiHitomi::Move : CGCmpJiki::Move()でエラーが発生しました。\n");
        return 0;
    }
    // The dolphin moves in every state.
    if (!MoveSlaves(ms, step)) return 0;
    // When idle, the timer goes from -1 to -2 and is set back to -1, so it never runs down
    // further.
    if (--m_speechTimer < 0) {
        m_speechTimer = -1;
        m_speechObject = -1;
    }
    return 1;
}

int CGCmpJikiHitomi::MoveNormal(uint32_t ms, float step, int32_t forced)
{
    // m_hold counts the frames button 0 is held with no forced position. A release or a forced
    // position clears it and pulls the ship; a position of 0 pulls nowhere.
    if (g_DIControl.GetButtonHold(0) && forced == 0) {
        ++m_hold;
    } else {
        m_hold = 0;
        PullToForcedPlace(forced, kSpeed);
    }
    MoveByInput(kSpeed);
    ClampToScreen();
    BankRx();

    // Shots come before the laser, and a failure in either fails the frame.
    if (!AppearShot(ms, step, forced)) return 0;
    return MoveLaser(forced);
}

int CGCmpJikiHitomi::FireShot(uint32_t ms, float x, float y, float rz, float vx, float vy)
{
    CGCmpShot* shot = MakeShot(x, y, rz, vx, vy);
    // A null shot is still passed on; RequestShot then gives 0.
    if (shot) shot->SetPower(GameRules.HITOMI_SHOT_POWER);
    return RequestShot(ms, shot);
}

int CGCmpJikiHitomi::AppearShot(uint32_t ms, float, int32_t forced)
{
    // Releasing the button or a forced position clears the cooldown, so the next press fires at
    // once.
    if (!g_DIControl.GetButtonHold(0) || forced != 0) {
        m_shotCooldown = 0;
        return 1;
    }
    int ok = 1;
    if (m_shotCooldown == 0) {
        // Cooldown 4, then the decrement below makes it 3. The next frames see 3, 2, 1 and 0, so a
        // held button fires on frames 0, 4, 8 and so on.
        m_shotCooldown = 4;
        const float x = GetPos(AXIS_X) + 12.0f, y = GetPos(AXIS_Y);
        // Angled shots move at speed 16 along 0.2 rad: about (15.68, 3.18).
        const float cx = 16.0f * std::cos(0.2f), cy = 16.0f * std::sin(0.2f);
        // Shots 1, 2, 5 and 6 draw their place, then their speed.
        auto straight = [&](float offset, float spread) {
            // Y falls within `spread` of the offset, and the X speed is 14 to 18.
            const float sy = y + offset + Rnd(-spread, spread);
            const float vx = Rnd(14.0f, 18.0f);
            ok &= FireShot(ms, x, sy, 0.0f, vx, 0.0f);
        };
        // The random draws are used in this order: straight shots at +16 and -16, angled at +32
        // and -32, straight at +8 and -8, angled at +40 and -40.
        straight(16.0f, 8.0f);
        straight(-16.0f, 4.0f);
        ok &= FireShot(ms, x, y + 32.0f, 0.2f, cx, cy);
        // The downward twin mirrors the upward shot in both angle and Y speed.
        ok &= FireShot(ms, x, y - 32.0f, -0.2f, cx, -cy);
        straight(8.0f, 8.0f);
        straight(-8.0f, 4.0f);
        ok &= FireShot(ms, x, y + 40.0f, 0.2f, cx, cy);
        ok &= FireShot(ms, x, y - 40.0f, -0.2f, cx, -cy);
        PlayActorSound(StageCommonResources.wavShot);
    }
    --m_shotCooldown;
    // A failed shot makes the result 0, but the rest of the volley is still fired.
    return ok;
}

int CGCmpJikiHitomi::MoveLaser(int32_t forced)
{
    CGTarvoState* state = State();
    if (!state) return 1;
    CGStageCommon* stage = StageCommonOf(this);
    if (!m_laserActive) {
        // Starting the laser needs a full gauge, a fresh push of button 1 and no forced position.
        // The starting frame does not drain the gauge.
        if (state->GetFlow() >= GameRules.HITOMI_GAUGE_MAX && g_DIControl.GetButtonPush(1) && forced == 0) {
            m_laserActive = 1;
            CGCmpIruka* iruka = GetIruka();
            if (iruka) iruka->SetLaser(1);
            PlayActorSound(StageCommonResources.wavHitomiBomb);
            ShowSpeech(StageCommonResources.objSBBurnH);
            if (iruka) iruka->ShowSpeech(StageCommonResources.objSBBurnI);
            if (GameRules.BOMB_MOTION_BLUR == 1 && stage) stage->StartMotionBlur(160);
        }
        return 1;
    }
    // Each active frame drains HITOMI_LASER_ENERGY, never below 0.
    int32_t flow = state->GetFlow() - GameRules.HITOMI_LASER_ENERGY;
    if (flow < 0) flow = 0;
    state->SetFlow(flow);
    // X before Y.
    m_jitterX = (MzRand() & 15) - 8;
    // Both offsets fall from -8 to 7; DrawLaser adds the X offset to the laser's X and passes the
    // Y offset as its jitter.
    m_jitterY = (MzRand() & 15) - 8;
    m_laserWidth = StepLaserWidth(m_laserWidth, flow);
    // The laser ends only after the gauge is empty and the width has faded to 0 by StepLaserWidth.
    // Ending it also resets the motion blur.
    if (flow == 0 && m_laserWidth == 0.0f) {
        m_laserActive = 0;
        if (stage) stage->SetMotionBlur(0, 8, 1);
    }
    return 1;
}

CGHitAreaModelBoundaryBox* CGCmpJikiHitomi::GetLaserHitArea()
{
    // The box is set again on each call, in coordinates relative to the ship.
    m_laserBox.SetBox(20.0f, -120.0f, -100.0f, 920.0f, 120.0f, 100.0f);
    return &m_laserBox;
}

// ---- state moves ----

int CGCmpJikiHitomi::MoveStageClear(uint32_t, float step)
{
    // Hitomi does not turn. She keeps her shield and shield gauge for the next stage and goes
    // straight to fly-out in this same frame.
    SetEnableAttacking(0);
    SetEnableDamaging(0);
    KeepForNextStage(m_shieldGauge);
    SetJikiState(JIKI_FRAMEOUT);
    CalculateNextState(step);
    return 1;
}

int CGCmpJikiHitomi::MoveFrameOut(uint32_t, float step)
{
    return MoveFrameOutCommon(step);
}

int CGCmpJikiHitomi::MoveMiss(uint32_t, float step)
{
    // X motion stops and Y accelerates downward at 0.2 a frame.
    SetVel(AXIS_X, 0.0f);
    SetAcc(AXIS_X, 0.0f);
    SetAcc(AXIS_Y, -0.2f);
    CalculateNextState(step);
    CGCmpIruka* iruka = GetIruka();
    // The ship is removed only when it and the dolphin have both reached the floor; a missing
    // dolphin counts as fallen.
    if (GetPos(AXIS_Y) <= kFallFloor && (!iruka || iruka->GetPos(AXIS_Y) <= kFallFloor)) {
        SetExist(0);
        if (CGStageCommon* stage = StageCommonOf(this)) stage->SetMotionBlur(0, 8, 1);
    }
    // Pinning Y at the floor holds the ship there while it waits for the dolphin.
    if (GetPos(AXIS_Y) < kFallFloor) SetPos(AXIS_Y, kFallFloor);
    return 1;
}

int CGCmpJikiHitomi::UpdateEffect(uint32_t, float)
{
    m_field.Update(m_invincible);
    return 1;
}

int CGCmpJikiHitomi::AppearExplosion()
{
    return AppearExplosionParts(StageCommonResources.wavHitomiDown);
}

int CGCmpJikiHitomi::OnMiss()
{
    const float pi = static_cast<float>(GetPI());
    // Sixteen wings spread evenly at speed 4, 22.5 degrees apart. For i = 4, a = pi/2 and the
    // velocity is (0, 4, 0). A wing that fails is skipped.
    for (int32_t i = 0; i < 16; ++i) {
        auto* wing = new (std::nothrow) CGCmpDownWing();
        if (!wing || !wing->Initialize()) {
            delete wing;
            continue;
        }
        // The wing is placed only after the stage has taken it.
        if (!RequestOrDelete(GetStage(), MOVE_EFFECT, wing, -1, 0, 0)) continue;
        wing->SetPos(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), GetPos(AXIS_RX), GetPos(AXIS_RY),
                     GetPos(AXIS_RZ));
        const float a = 2.0f * pi * static_cast<float>(i) / 16.0f;
        wing->SetVel(4.0f * std::cos(a), 4.0f * std::sin(a), 0.0f);
    }
    if (!CGCmpJiki::OnMiss()) {
        PrintError("CGCmpJikiHitomi::OnMiss : CGCmpJiki::OnMiss() でエラーが発生しました。\n");
        return 0;
    }
    return 1;
}

// ---- damage and items ----

int CGCmpJikiHitomi::ExecComSet(CGComSet* set)
{
    // The cast lets the routing call Hitomi's item handler through a CGCmpJiki member pointer.
    return RouteComSet(set, "CGCmpJikiHitomi",
                       static_cast<int (CGCmpJiki::*)(CGComSet*)>(&CGCmpJikiHitomi::ExecComSet_RequestSendEValueA));
}

int CGCmpJikiHitomi::ExecComSet_Damage(CGComSet*)
{
    // Whatever its power, a hit costs one point.
    if (GetEnableDamaging() != 1) return 1;
    // A hit is fatal only if the shield was already 0. Shield 2 becomes 1 with objSBIta, 1 becomes
    // 0 with objSBPinch, and a hit at 0 is a miss.
    const int fatal = m_shield - 1 < 0;
    m_shield = fatal ? 0 : m_shield - 1;
    // The invincibility and the damaging flag are set even on a fatal hit.
    m_invincible = kHitInvincible;
    SetEnableDamaging(0);
    PlayActorSound(StageCommonResources.wavHitomiOut);
    if (fatal) {
        ShowSpeech(StageCommonResources.objSBHau);
        return OnMiss();
    }
    ShowSpeech(m_shield == 0 ? StageCommonResources.objSBPinch : StageCommonResources.objSBIta);
    return 1;
}

int CGCmpJikiHitomi::ExecComSet_RequestSendEValueA(CGComSet*)
{
    PlayActorSound(StageCommonResources.wavItemGet);
    CGTarvoState* state = State();
    const int32_t max = GameRules.HITOMI_GAUGE_MAX;
    const int32_t flow = state ? state->GetFlow() : 0;
    // Fullness is read before the raise, so only the item that fills the gauge announces it.
    const int full = flow >= max;
    const int32_t next = flow + GameRules.HITOMI_ITEM_UNIT > max ? max : flow + GameRules.HITOMI_ITEM_UNIT;
    // The shield gauge fills only while a shield point is missing.
    if (m_shield < GameRules.HITOMI_SHIELD_MAX) {
        m_shieldGauge += GameRules.HITOMI_SHIELD_GAUGE_UNIT;
        if (m_shieldGauge > GameRules.HITOMI_SHIELD_GAUGE_MAX) m_shieldGauge = GameRules.HITOMI_SHIELD_GAUGE_MAX;
    }
    // A failure returns 0 after the shield gauge has already been raised.
    if (!state || !state->SetFlow(next)) {
        PrintError("CGCmpJikiHitomi::ExecComSet_RequestSendEValueA : フローレベル設定に失敗しました。\n");
        return 0;
    }
    if (!full && next == max) {
        AnnounceFlow(3);
        ShowSpeech(StageCommonResources.objSBReady);
    }
    // A full shield gauge restores one point, empties, and plays FlowStock.
    if (m_shieldGauge == GameRules.HITOMI_SHIELD_GAUGE_MAX) {
        if (m_shield < GameRules.HITOMI_SHIELD_MAX) {
            ++m_shield;
            ShowSpeech(StageCommonResources.objSBKaihuku);
        }
        m_shieldGauge = 0;
        PlayActorSound(StageCommonResources.wavFlowStock);
    }
    return 1;
}

int CGCmpJikiHitomi::OnGetItemBridge(CGComSet* set)
{
    // Items the dolphin collects count the same as the ship's own.
    return ExecComSet_RequestSendEValueA(set);
}

// ---- drawing ----

int CGCmpJikiHitomi::DrawQueue()
{
    CGStage* stage = GetStage();
    if (!stage) return 0;
    // Draw is called once for each of these layers.
    for (int32_t layer : {13, 14, 15, 17}) stage->RegistDrawQueue(layer, this);
    return 1;
}

int CGCmpJikiHitomi::Draw(uint32_t, float, int32_t layer)
{
    if (m_jikiState == JIKI_NONE) return 1;
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    // In the miss state only layer 14 draws: the down picture and the bubble.
    if (m_jikiState == JIKI_MISS) {
        if (layer != 14) return 1;
        if (!DrawDown()) {
            PrintError("CGCmpJikiHitomi::Draw : DrawEplode() でエラーが発生しました。\n");
            return 0;
        }
        return DrawSpeech(dg);
    }
    if (layer == 14) {
        DrawBody();
        DrawBlade();
        DrawLaser();
        DrawSpeech(dg);
    } else if (layer == 15) {
        if (GetEnableDamaging() == 0) DrawInvincibleField();
        // The hit areas show once button 0 has been held for 20 frames.
        if (m_hold >= 20) DrawHitAreaModels();
    }
    CGTarvoState* state = State();
    // Outside the miss state this runs on every registered layer.
    if (state && state->GetFlowStock() >= 1) DrawBombReady();
    return 1;
}

int CGCmpJikiHitomi::DrawDown()
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    return ActorDrawObject(dg, StageCommonResources.objJiki_Hitomi_Down, GetPos(AXIS_X), GetPos(AXIS_Y),
                           GetPos(AXIS_Z), 0.0f, 0.0f, 0.0f, 255, 1.0f, 1.0f, 1.0f, 1.0f);
}

int CGCmpJikiHitomi::DrawBody()
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    if (IsBlinkedOut()) return 1;
    // A back-and-forth sequence. The body steps every 2 frames and the wing every 4: at counter 10
    // the body uses frame 1 and the wing frame 2.
    static const int32_t s[6] = {0, 1, 2, 3, 2, 1};
    const float x = GetPos(AXIS_X), y = GetPos(AXIS_Y), z = GetPos(AXIS_Z);
    // noDepth keeps the depth buffer off for the two draws below.
    ZBufferOff noDepth(dg);
    int ok = ActorDrawObject(dg, Series(StageCommonResources.objJiki_Hitomi, s[(m_frameCounter / 2) % 6]), x - 2.0f,
                             y - 4.0f, z, 0.0f, 0.0f, 0.0f, 255, 1.0f, 1.0f, 1.0f, 1.0f);
    ok &= ActorDrawObject(dg, Series(StageCommonResources.objJiki_Wing, s[(m_frameCounter / 4) % 6]), x - 14.0f,
                          y + 32.0f, z, 0.0f, 0.0f, 0.0f, 255, 1.0f, 1.0f, 1.0f, 1.0f);
    return ok;
}

int CGCmpJikiHitomi::DrawBlade()
{
    return 1;  // Hitomi never swings.
}

int CGCmpJikiHitomi::DrawLaser()
{
    if (!m_laserActive) return 1;
    // The laser starts 20 to the right of the ship, shifted by the jitter, with m_laserWidth as
    // its height.
    return DrawLaserPicture(GetPos(AXIS_X) + static_cast<float>(m_jitterX) + 20.0f, m_jitterY, 1.0f, m_laserWidth);
}

int CGCmpJikiHitomi::DrawInvincibleField()
{
    return m_field.Draw(this);
}

int CGCmpJikiHitomi::DrawBombReady()
{
    return 1;  // nothing to show
}

int CGCmpJikiHitomi::DrawSpeech(CDGControl* dg)
{
    if (m_speechTimer < 0) return 1;
    // The bubble is drawn 20 right of and 20 above the ship's position.
    return ActorDrawObject(dg, m_speechObject, GetPos(AXIS_X) + 20.0f, GetPos(AXIS_Y) + 20.0f, GetPos(AXIS_Z), 0.0f,
                           0.0f, 0.0f, 255, 1.0f, 1.0f, 1.0f, 1.0f);
}
