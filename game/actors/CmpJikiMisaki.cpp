/*
 * Runs a player ship whose size, weapon set and shield cap all follow the shot level. GetSizeRatio
 * turns that level into a scale from 0.25 to 1.0, and body drawing, hit box, shield cap and shot
 * offsets all use it, so they change as soon as the level does. Each MoveNormal call does these in
 * order: it counts the fire-button hold, flies and turns, shows smoke and a warning when the
 * shield is low, fires each weapon family the level unlocks, handles a manual bomb, rescales the
 * hit box and runs shield recovery. Item flow can raise the level through OnFlowFull, and a bomb
 * spends one level, so the level also serves as the bomb stock.
 */
#include "game/actors/CmpJikiMisaki.h"

#include <cmath>
#include <new>

#include "base/LogFile.h"
#include "base/Utils.h"
#include "game/actors/ActorKit.h"
#include "game/actors/CmpHeavyShot.h"
#include "game/actors/CmpMisakiBomb.h"
#include "game/actors/CmpSmartMissile.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommon.h"
#include "game/scenes/StageCommonResources.h"
#include "media/input/DIControl.h"
#include "scene/core/Categories.h"
#include "scene/core/HitAreaModel.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"
#include "scene/script/ComSet.h"

namespace {

// Level cap for item pickups: OnFlowFull raises the level only below it, and
// ExecComSet_RequestSendEValueA gives no flow once it is reached.
constexpr int32_t kLevelMax = 3;
// Written into m_invincible when a manual bomb goes off; UpdateEffect passes that counter on to
// the field effect.
constexpr int32_t kBombInvincible = 270;
// Category passed to RequestOrDelete when the bomb is handed to the stage.
constexpr int32_t kFromCategory = 17;

// Float copy of pi, so the heading and trig code stays in float arithmetic.
float Pi() { return static_cast<float>(GetPI()); }

// rnd(-0.1, 0.1) + 0.03: one draw.
float Spread() { return RandomFloat(0.0f, -0.1f, 0.2f) + 0.03f; }

}  // namespace

float CGCmpJikiMisaki::GetSizeRatio()
{
    // Indexed by the clamped level, so out-of-range levels still read the table: level -1 gives
    // 0.25, level 2 gives 0.75, and levels 4 and up give 1.0.
    static const float kRatio[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    const int32_t level = ShotLevel();
    return kRatio[level < 0 ? 0 : level > 3 ? 3 : level];
}

int32_t CGCmpJikiMisaki::GetShieldMax()
{
    // The scaled value is truncated when cast back to int. For example, a cap of 1000 at level 1
    // gives 1000 x 0.5 = 500.
    return static_cast<int32_t>(static_cast<float>(GameRules.MISAKI_SHIELD_MAX) * GetSizeRatio());
}

CGCmpJikiMisaki::CGCmpJikiMisaki()
{
    // The qualified call runs this class's InitMembers, which only resets this class's own fields
    // through Defaults.
    CGCmpJikiMisaki::InitMembers();
}

CGCmpJikiMisaki::~CGCmpJikiMisaki() = default;

int CGCmpJikiMisaki::Defaults()
{
    // Shared reset used by the constructor, ReleaseMembers, Initialize and, in part, SetJikiState.
    // Every cooldown and counter starts at 0, and the ship starts facing right (Forward() is +1).
    m_hold = 0;
    m_heavyCooldown = 0;
    m_valcanCooldown = 0;
    m_missileCooldown = 0;
    m_laserCooldown = 0;
    m_recoveryTimer = 0;
    m_heavyCount = 0;
    m_laserCount = 0;
    m_field.Reset();
    m_facing = 1;
    m_turning = 0;
    return 1;
}

int CGCmpJikiMisaki::InitMembers()
{
    return Defaults();
}

int CGCmpJikiMisaki::ReleaseMembers()
{
    // This class's fields are cleared first; the base class releases its own state afterwards.
    Defaults();
    return CGCmpJiki::ReleaseMembers();
}

int CGCmpJikiMisaki::Initialize()
{
    // A base failure stops setup before any of this ship's settings are applied.
    if (!CGCmpJiki::Initialize()) return 0;
    Defaults();
    SetEnableAttacking(1);
    // The ship starts unable to take damage. Draw shows the invincible field while this stays 0.
    SetEnableDamaging(0);
    // Full-size box. ProcessHitArea resets the model's box to the level-scaled size on every
    // normal move.
    if (!SetHitBox(this, -60.0f, -25.0f, -12.0f, 60.0f, 15.0f, 12.0f)) return 0;
    // The starting shield is the cap for the level at the moment Initialize runs.
    SetShield(GetShieldMax());
    SetPower(100);
    SetRotSequence(2, 0, 1);
    return 1;
}

int CGCmpJikiMisaki::SetJikiState(int32_t state)
{
    CGCmpJiki::SetJikiState(state);
    // After the base state change, the hold count and turn flag are cleared and the ship faces
    // right again, so a new state never starts mid-turn or with rapid-hold credit.
    m_hold = 0;
    m_facing = 1;
    m_turning = 0;
    return 1;
}

int CGCmpJikiMisaki::ResumePreviousStageState()
{
    // ResumeShield restores the carried shield; a null result means there is nothing to resume
    // from, which is reported as failure.
    CGTarvoState* state = ResumeShield("CGCmpJikiMisaki");
    if (!state) return 0;
    (void)state->GetOptionCount();  // read, not used
    return 1;
}

// ---- state moves ----

int CGCmpJikiMisaki::MoveStageClear(uint32_t, float step)
{
    // m_turning is passed by pointer so the stage-clear turn can update the same flag that Draw
    // and DrawTail check.
    return MoveStageClearTurn(step, &m_turning);
}

int CGCmpJikiMisaki::MoveFrameOut(uint32_t, float step)
{
    // The current shield is saved to the run state before the ship leaves, so a later ResumeShield
    // can restore it.
    if (CGTarvoState* state = CGTarvoState::GetInstance()) state->SetShield(m_shield);
    return MoveFrameOutCommon(step);
}

int CGCmpJikiMisaki::MoveMiss(uint32_t, float step)
{
    if (MoveMissCommon(step)) {
        // When MoveMissCommon returns nonzero, the level is set to 2. The next life then starts at
        // ratio 0.75 with three weapon families.
        if (CGTarvoState* state = CGTarvoState::GetInstance()) state->SetShotLevel(2);
    }
    return 1;
}

int CGCmpJikiMisaki::UpdateEffect(uint32_t, float)
{
    // The field effect follows the invincibility counter each frame.
    m_field.Update(m_invincible);
    return 1;
}

int CGCmpJikiMisaki::AppearExplosion()
{
    return AppearExplosionParts(StageCommonResources.wavMisakiDown);
}

int CGCmpJikiMisaki::OnMiss()
{
    if (!CGCmpJiki::OnMiss()) {
        PrintError("CGCmpJikiMisaki::OnMiss : CGCmpJiki::OnMiss()でエラーが返りました。\n");
        return 0;
    }
    return 1;
}

int CGCmpJikiMisaki::MoveNormal(uint32_t ms, float step, int32_t forced)
{
    // Counts consecutive calls with button 0 held. The count drops to 0 on release or while the
    // scene holds the ship (forced nonzero).
    m_hold = (g_DIControl.GetButtonHold(0) && forced == 0) ? m_hold + 1 : 0;
    // Larger levels fly slower: level 0 gives 9, level 3 gives 3.
    const float speed = static_cast<float>(9 - 2 * ShotLevel());
    FlyTurning(speed, forced, StageCommonResources.wavMisakiSwing, &m_facing, &m_turning);

    const float r = GetSizeRatio();
    // Below 30% of the current cap the ship smokes on even frames and warns every 16th frame. With
    // a cap of 1000, a shield of 299 triggers this and 300 does not.
    if (static_cast<float>(m_shield) < 0.3f * static_cast<float>(GetShieldMax())) {
        if (GetFrame() % 2 == 0)
            AppearTrailSmoke(ms, GetPos(AXIS_X) - 24.0f * r * Forward(),
                             "CGCmpJikiMisaki::MoveNormal : ロックＥＳＰの出現に失敗しました。\n");
        if (GetFrame() % 16 == 0) AppearShieldWarning(ms, 32);
    }

    // A shot or hit-box failure ends the frame with 0. The bomb runs before recovery, so a bomb's
    // fresh full shield is not topped up again in the same call.
    if (!AppearShot(ms, step, forced)) return 0;
    MoveBomb(forced);
    if (!ProcessHitArea()) return 0;
    RecoverShield(forced);
    return 1;
}

// ---- weapons ----

int CGCmpJikiMisaki::AppearShot(uint32_t ms, float, int32_t forced)
{
    // One weapon family: its fire method, the level that unlocks it, and the level from which it
    // fires its TRUE variant.
    struct Family {
        int (CGCmpJikiMisaki::*fire)(uint32_t, int32_t, int32_t);
        int32_t from;      // FALSE variant from this level
        int32_t trueFrom;  // TRUE variant from this level
        const char* name;
    };
    // The levels unlock one family each. Level 0 fires only the heavy shot, and level 2 fires
    // heavy shot, valcan and missile, all as FALSE. The TRUE variants need levels 4 to 7.
    static const Family kFamilies[4] = {
        {&CGCmpJikiMisaki::AppearShot_NormalShot, 0, 4, "AppearShot_NormalShot"},
        {&CGCmpJikiMisaki::AppearShot_Valcan, 1, 5, "AppearShot_Valcan"},
        {&CGCmpJikiMisaki::AppearShot_Missile, 2, 6, "AppearShot_Missile"},
        {&CGCmpJikiMisaki::AppearShot_Laser, 3, 7, "AppearShot_Laser"},
    };
    const int32_t level = ShotLevel();
    for (const Family& f : kFamilies) {
        // The rows are in ascending order of from, so skipping with continue gives the same
        // families as stopping at the first locked row.
        if (level < f.from) continue;
        const int32_t variant = level >= f.trueFrom ? 1 : 0;
        // The first family that fails stops the later families for this frame and logs which
        // variant failed.
        if (!(this->*f.fire)(ms, forced, variant)) {
            PrintError("CGCmpJikiMisaki::AppearShot : %s(%s)がエラーを返しました。\n", f.name,
                       variant ? "TRUE" : "FALSE");
            return 0;
        }
    }
    return 1;
}

int CGCmpJikiMisaki::AppearShot_NormalShot(uint32_t ms, int32_t forced, int32_t)
{
    // Returning 1 when ReadyToFire declines means "did not fire" is not treated as an error;
    // otherwise the cooldown restarts at 6.
    if (!ReadyToFire(&m_heavyCooldown, forced)) return 1;
    m_heavyCooldown = 6;
    const float r = GetSizeRatio(), f = Forward();
    auto* shot = new (std::nothrow) CGCmpHeavyShot();
    if (!shot || !shot->Initialize()) {
        // Deleting handles both a failed allocation (null) and a shot that fails Initialize.
        delete shot;
        return 0;
    }
    // Successive heavy shots alternate 16r above and 16r below the ship. The counter only advances
    // after a successful request, so a failed shot repeats the same side next time.
    const float y = GetPos(AXIS_Y) + (m_heavyCount % 2 == 0 ? 16.0f : -16.0f) * r;
    // The shot starts 64r ahead of the nose, with yaw 0 facing right or pi facing left.
    shot->SetPos(GetPos(AXIS_X) + 64.0f * r * f, y, GetPos(AXIS_Z), 0.0f, 0.0f, m_facing ? 0.0f : Pi());
    shot->SetVel(16.0f * f, 0.0f, 0.0f);
    shot->ApplyShotLevel(ShotLevel());
    if (!RequestShot(ms, shot)) return 0;
    PlayActorSound(StageCommonResources.wavHeavyShot);
    ++m_heavyCount;
    return 1;
}

int CGCmpJikiMisaki::AppearShot_Valcan(uint32_t ms, int32_t forced, int32_t)
{
    if (!ReadyToFire(&m_valcanCooldown, forced)) return 1;
    // Each valcan volley is two shots with independent random angles. The upper one leans up and
    // the lower one is its mirror, with a negative heading and negative Y speed.
    m_valcanCooldown = 2;
    const float r = GetSizeRatio(), f = Forward();
    const float a1 = Spread();
    const float a2 = Spread();
    const float x = GetPos(AXIS_X) + 10.0f * r * f;
    // When facing left, the heading is reflected to pi - a1, which matches the X velocity being
    // flipped by f.
    const float r1 = m_facing ? a1 : Pi() - a1;
    const float r2 = m_facing ? -a2 : -(Pi() - a2);
    int ok = FireShot(ms, x, GetPos(AXIS_Y) + 48.0f * r, r1, 24.0f * std::cos(a1) * f, 24.0f * std::sin(a1));
    // The &= lets the second shot fire even if the first failed; the result is 0 if either failed.
    // The sound plays either way.
    ok &= FireShot(ms, x, GetPos(AXIS_Y) - 48.0f * r, r2, 24.0f * std::cos(a2) * f, -24.0f * std::sin(a2));
    PlayActorSound(StageCommonResources.wavShot);
    return ok;
}

int CGCmpJikiMisaki::AppearShot_Missile(uint32_t ms, int32_t forced, int32_t)
{
    if (!ReadyToFire(&m_missileCooldown, forced)) return 1;
    // Four missiles fan out at -0.8, -0.4, 0.4 and 0.8 rad around the facing direction; facing
    // left adds pi.
    m_missileCooldown = 40;
    const float turn = m_facing ? 0.0f : Pi();
    int ok = 1;
    for (int32_t i : {-2, -1, 1, 2}) {
        auto* missile = new (std::nothrow) CGCmpSmartMissile();
        if (!missile || !missile->Initialize()) {
            delete missile;
            // A missile that fails to build is skipped and the rest still launch; the result
            // reports the failure.
            ok = 0;
            continue;
        }
        const float heading = 0.4f * static_cast<float>(i) + turn;
        missile->SetCoordType(COORD_XYPOLAR_RZ);
        missile->SetPos(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), 0.0f, 0.0f, heading);
        missile->SetVel(0.5f, heading, 0.0f, 0.0f, 0.0f, 0.0f);
        ok &= RequestShot(ms, missile);
    }
    return ok;
}

int CGCmpJikiMisaki::AppearShot_Laser(uint32_t ms, int32_t forced, int32_t)
{
    if (!ReadyToFire(&m_laserCooldown, forced)) return 1;
    m_laserCooldown = 3;
    const float r = GetSizeRatio(), f = Forward();
    // The sweep steps pi/32 per laser volley and wraps after 16 volleys. The count goes 0..15, so
    // the sweep runs 0 to 15pi/32; a count of 8 gives pi/4.
    const float sweep = Pi() * static_cast<float>(m_laserCount % 16) / 32.0f;
    const float b1 = sweep + Spread();
    const float b2 = sweep + Spread();
    // The laser shots start 10r behind the ship and fly backward, because the X velocity carries
    // -24 x f.
    const float x = GetPos(AXIS_X) - 10.0f * r * f;
    // Backwards: the headings of the valcans turned round.
    const float r1 = m_facing ? Pi() - b1 : b1;
    const float r2 = m_facing ? -(Pi() - b2) : -b2;
    int ok = FireShot(ms, x, GetPos(AXIS_Y) + 16.0f * r, r1, -24.0f * std::cos(b1) * f, 24.0f * std::sin(b1));
    ok &= FireShot(ms, x, GetPos(AXIS_Y) - 16.0f * r, r2, -24.0f * std::cos(b2) * f, -24.0f * std::sin(b2));
    PlayActorSound(StageCommonResources.wavShot);
    ++m_laserCount;
    return ok;
}

int CGCmpJikiMisaki::MoveBomb(int32_t forced)
{
    CGTarvoState* state = CGTarvoState::GetInstance();
    // No bomb without a run state, without a fresh push of button 2, while held by the scene, or
    // at level 0. The level is the bomb stock.
    if (!state || !g_DIControl.GetButtonPush(2) || forced != 0 || state->GetShotLevel() <= 0) return 1;
    m_invincible = kBombInvincible;
    state->SetFlow(0);
    // The level drops before SetShield, so the refill uses the new, smaller cap. Going from level
    // 3 to 2 refills to 0.75 of the maximum.
    state->AddShotLevel(-1);
    SetShield(GetShieldMax());
    SetEnableDamaging(0);
    return AppearBomb();
}

int CGCmpJikiMisaki::AppearBomb()
{
    auto* bomb = new (std::nothrow) CGCmpMisakiBomb();
    // If creation or setup fails, the bomb is deleted and only the sound plays; AppearBomb still
    // returns 1.
    if (bomb && bomb->Initialize()) {
        bomb->SetPos(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z));
        RequestOrDelete(GetStage(), MOVE_BOMB, bomb, kFromCategory, 0, 0);
    } else {
        delete bomb;
    }
    PlayActorSound(StageCommonResources.wavMisakiBomb);
    return 1;
}

int CGCmpJikiMisaki::ProcessHitArea()
{
    CGHitAreaModel* model = GetHitAreaModel(0);
    // Both the model count and the first model are checked before use; either one missing stops
    // the frame with an error.
    if (GetHitAreaModelCount() == 0 || !model) {
        PrintError("CGCmpJikiMisaki::ProcessHitArea : 当り判定モデルの数が０です。\n");
        return 0;
    }
    const float r = GetSizeRatio();
    // The box tracks the size ratio on every call. At level 0 it spans -15 to 15 in X.
    model->SetBox(-60.0f * r, -25.0f * r, -12.0f * r, 60.0f * r, 25.0f * r, 12.0f * r);
    return 1;
}

int CGCmpJikiMisaki::RecoverShield(int32_t forced)
{
    const int32_t interval = GameRules.MISAKI_SHIELD_RECOVER_INTERVAL;
    // Any hold of button 0 or 2, or a forced move, restarts the wait. Only after a full idle
    // countdown is MISAKI_SHIELD_RECOVER added, and then the timer restarts.
    if (g_DIControl.GetButtonHold(0) || g_DIControl.GetButtonHold(2) || forced != 0) {
        m_recoveryTimer = interval;
    } else if (m_recoveryTimer > 0) {
        --m_recoveryTimer;
    } else {
        m_recoveryTimer = interval;
        // The sum is taken in 64 bits so a large shield plus the recovery amount cannot overflow
        // before it is clamped to the cap.
        const int64_t shield = static_cast<int64_t>(m_shield) + GameRules.MISAKI_SHIELD_RECOVER;
        const int32_t max = GetShieldMax();
        SetShield(shield > max ? max : static_cast<int32_t>(shield));
    }
    return 1;
}

// ---- damage and items ----

int CGCmpJikiMisaki::ExecComSet(CGComSet* set)
{
    // This class's item handler is cast to the base member-pointer type so RouteComSet can call it
    // through a CGCmpJiki pointer.
    return RouteComSet(set, "CGCmpJikiMisaki",
                       static_cast<int (CGCmpJiki::*)(CGComSet*)>(&CGCmpJikiMisaki::ExecComSet_RequestSendEValueA));
}

int CGCmpJikiMisaki::ExecComSet_Damage(CGComSet* set)
{
    return ApplyShieldDamage(set);
}

int CGCmpJikiMisaki::ExecComSet_RequestSendEValueA(CGComSet*)
{
    PlayActorSound(StageCommonResources.wavItemGet);
    CGTarvoState* state = CGTarvoState::GetInstance();
    // At the top level a pickup only plays the sound; no flow is added.
    if (state && state->GetShotLevel() >= kLevelMax) return 1;
    int32_t full = 0;
    // AddFlow reports through full whether the gauge filled; its own failure returns 0 with the
    // given message.
    if (!AddFlow(GameRules.MISAKI_ITEM_POWER, &full,
                 "CGCmpJikiMisaki::ExecComSet_RequestSendEValueA : フローレベル設定に失敗しました。\n"))
        return 0;
    if (full && !OnFlowFull()) {
        PrintError("CGCmpJikiMisaki::ExecComSet_RequestSendEValueA : フロー超過処理で失敗が返りました。\n");
        return 0;
    }
    return 1;
}

int CGCmpJikiMisaki::OnFlowFull()
{
    CGTarvoState* state = CGTarvoState::GetInstance();
    if (!state) return 0;
    // Past the cap the level stays put, but the shield refill, score, flow reset and announcement
    // still happen.
    if (state->GetShotLevel() < kLevelMax) state->AddShotLevel(1);
    // The refill comes after the level rise, so it uses the new, larger cap.
    SetShield(GetShieldMax());
    state->AddScore(10000);
    state->SetFlow(0);
    AnnounceFlow(1);
    return 1;
}

// ---- drawing ----

int CGCmpJikiMisaki::DrawQueue()
{
    CGStage* stage = GetStage();
    if (!stage) return 0;
    // Layer 14 is registered but Draw draws nothing there; only 13, 15 and 17 have content.
    for (int32_t layer : {13, 14, 15, 17}) stage->RegistDrawQueue(layer, this);
    return 1;
}

int CGCmpJikiMisaki::Draw(uint32_t, float, int32_t layer)
{
    // Nothing is drawn while the ship has no state or is in its miss sequence.
    if (m_jikiState == JIKI_NONE || m_jikiState == JIKI_MISS) return 1;
    switch (layer) {
    case 13:
        return DrawBody();
    case 15:
        return GetEnableDamaging() == 0 ? DrawInvincibleField() : 1;
    case 17:
        // The tail is hidden during a turn.
        return m_turning ? 1 : DrawTail();
    default:
        return 1;
    }
}

int CGCmpJikiMisaki::DrawBody()
{
    // The body model is drawn at the level's size ratio.
    return DrawBodyObject(StageCommonResources.objJiki_Misaki, GetSizeRatio());
}

int CGCmpJikiMisaki::DrawInvincibleField()
{
    return m_field.Draw(this);
}

int CGCmpJikiMisaki::DrawTail()
{
    // Rechecks existence and the turn flag so the method is also safe to call from places other
    // than Draw.
    if (!GetExist() || m_turning) return 1;
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    const float r = GetSizeRatio();
    const float rx = GetPos(AXIS_RX);
    const float x = GetPos(AXIS_X), y = GetPos(AXIS_Y), z = GetPos(AXIS_Z);
    // Engine points in the plane of Rx: two inner ones 20 r out, two outer
    // ones 45 r out at 0.4 on either side.
    const float iy = 20.0f * r * std::cos(-rx), iz = 20.0f * r * std::sin(-rx);
    // The outer engine angles are 0.4 rad to either side of -Rx. At Rx = 0 they sit at y = 45r cos
    // 0.4 with z = -45r sin 0.4 and z = +45r sin 0.4.
    const float oa = 0.4f - rx, ob = -rx - 0.4f;
    const float oy[2] = {45.0f * r * std::cos(oa), 45.0f * r * std::cos(ob)};
    const float oz[2] = {-45.0f * r * std::sin(oa), -45.0f * r * std::sin(ob)};
    int ok = 1;
    if (m_facing) {
        // The boost model steps through three frames, advancing every 3 state frames.
        const int32_t object = Series(StageCommonResources.objBoost00, (m_stateFrame / 3) % 3);
        // The X scale flickers 1.0, 1.1, 1.2 with the frame counter.
        const float sx = 1.0f + static_cast<float>(GetFrame() % 3) / 10.0f;
        ok &= ActorDrawObject(dg, object, x - 55.0f * r, y + iy, z - iz, 0.0f, 0.0f, 0.0f, 255, sx, 1.0f, 1.0f, 1.0f);
        ok &= ActorDrawObject(dg, object, x - 55.0f * r, y - iy, z + iz, 0.0f, 0.0f, 0.0f, 255, sx, 1.0f, 1.0f, 1.0f);
        for (int32_t i = 0; i < 2; ++i)
            ok &= ActorDrawObject(dg, object, x - 50.0f * r, y + oy[i], z + oz[i], 0.0f, 0.0f, 0.0f, 255, sx, 1.0f,
                                  1.0f, 1.0f);
    } else {
        const int32_t object = Series(StageCommonResources.objBoost00, (m_stateFrame / 3) % 3);
        // Facing left, only the two outer points get a flame, tilted by pi/16 either way. The
        // overall scale cycles 1.0, 1.2, 1.4 every 2 state frames.
        const float overall = 1.0f + static_cast<float>((m_stateFrame / 2) % 3) / 5.0f;
        const float tilt = Pi() / 16.0f;
        ok &= ActorDrawObject(dg, object, x + 13.0f * r, y + oy[0] + 3.0f * r, z + oz[0], 0.0f, 0.0f, -tilt, 255, 1.0f,
                              1.0f, 1.0f, overall);
        ok &= ActorDrawObject(dg, object, x + 13.0f * r, y + oy[1] - 3.0f * r, z + oz[1], 0.0f, 0.0f, tilt, 255, 1.0f,
                              1.0f, 1.0f, overall);
    }
    // Every flame is drawn first; any failure among them is reported once at the end.
    if (!ok) {
        PrintError("CGCmpJikiMisaki::DrawTail : テールの描画中にエラーが発生しました。\n");
        return 0;
    }
    return 1;
}
