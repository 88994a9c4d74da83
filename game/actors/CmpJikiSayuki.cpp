/*
 * Runs a player ship whose weapons share one blade gauge and whose bomb is a stock of filled flow
 * gauges. Each MoveNormal call counts the fire-button hold, which chooses both the flying speed
 * and the shot mode. It then fires shots, advances the blade and drains the laser, in that order.
 * The blade starts on a push of button 2 and costs gauge. A blade held through to its last step
 * turns into a laser that drains the gauge until both the gauge and the beam width reach 0, then
 * sets a lockout that lasts until the gauge is back to half. On a miss, a stocked bomb fires
 * instead of the base miss handling, and Draw picks what to show for each registered layer.
 */
#include "game/actors/CmpJikiSayuki.h"

#include <cmath>
#include <new>

#include "base/LogFile.h"
#include "base/Utils.h"
#include "game/actors/ActorKit.h"
#include "game/actors/CmpMissile.h"
#include "game/actors/CmpSayukiBomb.h"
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

// The largest flow stock; a full stock stops further gauge resets and score in OnFlowFull.
constexpr int32_t kStockMax = 3;
// Items raise the shot level only while it is below this.
constexpr int32_t kShotLevelMax = 4;
// Holds of at least this many calls switch to rapid fire, slow the ship to 3, draw the hit-area
// models, and keep all but one stocked bomb when a miss uses one.
constexpr int32_t kHoldRapid = 20;
// Written into m_invincible when a bomb replaces a miss.
constexpr int32_t kBombInvincible = 270;
// Category passed to RequestOrDelete for the bomb.
constexpr int32_t kFromCategory = 17;

float Pi() { return static_cast<float>(GetPI()); }

// rnd(lo, hi) of the volley table: one draw.
float Rnd(float lo, float hi) { return RandomFloat(0.0f, lo, hi - lo); }

// Blade boxes by step / 2: X from, X to, Y from, Y to.
const float kBladeBoxes[6][4] = {
    {-35, 15, -41, 14}, {-30, 61, -109, 19}, {-21, 108, -107, 32},
    {-21, 141, -105, 65}, {-21, 144, -54, 110}, {-28, 91, -7, 105},
};

}  // namespace

CGCmpJikiSayuki::CGCmpJikiSayuki()
{
    CGCmpJikiSayuki::InitMembers();
}

CGCmpJikiSayuki::~CGCmpJikiSayuki() = default;

int CGCmpJikiSayuki::Defaults()
{
    ResetWeapons();
    // The gauge starts full, so a blade is available right away.
    m_gauge = GameRules.BLADE_CAPACITY;
    m_bladeBox.Clear();
    m_jitterX = 0;
    m_jitterY = 0;
    m_laserBox.Clear();
    m_field.Reset();
    return 1;
}

int CGCmpJikiSayuki::InitMembers()
{
    return Defaults();
}

int CGCmpJikiSayuki::ReleaseMembers()
{
    Defaults();
    return CGCmpJiki::ReleaseMembers();
}

int CGCmpJikiSayuki::Initialize()
{
    if (!CGCmpJiki::Initialize()) return 0;
    Defaults();
    // The ship starts with zero shield and zero power.
    SetShield(0);
    SetPower(0);
    SetEnableAttacking(1);
    SetEnableDamaging(0);
    // A cube hit box with a side setting of 2.
    if (!SetCubeHitBox(this, 2.0f)) return 0;
    SetRotSequence(2, 0, 1);
    return 1;
}

int CGCmpJikiSayuki::ResetWeapons()
{
    m_hold = 0;
    m_shotCooldown = 0;
    m_missileCooldown = 0;
    // A blade step of -1 means no blade is running; steps from 0 up count the running blade.
    m_bladeStep = -1;
    m_lockout = 0;
    // m_armed marks a blade started by a push and held ever since; MoveBlade uses it to decide
    // whether the laser follows.
    m_armed = 0;
    m_laserActive = 0;
    m_laserWidth = 0.0f;
    m_turning = 0;
    m_facing = 1;
    return 1;
}

int CGCmpJikiSayuki::SetJikiState(int32_t state)
{
    CGCmpJiki::SetJikiState(state);
    // Every state change drops the hold, cooldowns, blade, lockout and laser, and faces the ship
    // right.
    return ResetWeapons();
}

int CGCmpJikiSayuki::ResumePreviousStageState()
{
    // Sayuki has no shield and no options: read, not used.
    CGTarvoState* state = CGTarvoState::GetInstance();
    if (state) {
        (void)state->GetShield();
        (void)state->GetOptionCount();
    }
    return 1;
}

// ---- state moves ----

int CGCmpJikiSayuki::MoveStageClear(uint32_t, float step)
{
    return MoveStageClearTurn(step, &m_turning);
}

int CGCmpJikiSayuki::MoveFrameOut(uint32_t, float step)
{
    return MoveFrameOutCommon(step);
}

int CGCmpJikiSayuki::MoveMiss(uint32_t, float step)
{
    if (MoveMissCommon(step)) {
        CGStageCommon* stage = StageCommonOf(this);
        // When MoveMissCommon returns nonzero, the motion blur is set with the same arguments
        // MoveLaser uses when a laser ends.
        if (stage) stage->SetMotionBlur(0, 8, 1);
    }
    return 1;
}

int CGCmpJikiSayuki::UpdateEffect(uint32_t, float)
{
    m_field.Update(m_invincible);
    return 1;
}

int CGCmpJikiSayuki::AppearExplosion()
{
    return AppearExplosionParts(StageCommonResources.wavSayukiDown);
}

int CGCmpJikiSayuki::MoveNormal(uint32_t ms, float step, int32_t forced)
{
    m_hold = (g_DIControl.GetButtonHold(0) && forced == 0) ? m_hold + 1 : 0;
    // Holding past the rapid threshold slows the ship from 10 to 3.
    const float speed = m_hold >= kHoldRapid ? 3.0f : 10.0f;
    FlyTurning(speed, forced, StageCommonResources.wavSayukiSwing, &m_facing, &m_turning);

    // While locked out after a laser, the ship smokes on even frames and warns every 32nd stage
    // event frame.
    if (m_lockout == 1) {
        CGStage* stage = GetStage();
        if (GetFrame() % 2 == 0)
            AppearTrailSmoke(ms, GetPos(AXIS_X) - 24.0f * Forward(),
                             "CGCmpJikiSayuki::MoveNormal : ロックＥＳＰの出現に失敗しました。\n");
        if (stage && stage->GetEventFrame() % 32 == 0) AppearShieldWarning(ms, 24);
    }

    if (!AppearShot(ms, step, forced)) return 0;
    // The blade runs before the laser, so a laser started by MoveBlade drains the gauge in the
    // same call.
    MoveBlade(forced);
    MoveLaser();
    return 1;
}

// ---- shots ----

int CGCmpJikiSayuki::AppearShot(uint32_t ms, float step, int32_t forced)
{
    // No shots while IsBladeActive holds and IsBladeFrozen does not.
    if (IsBladeActive() && !IsBladeFrozen()) return 1;
    // A long hold fires the rapid pair and the missiles. If the rapid call fails, the missiles are
    // skipped for this call.
    if (m_hold >= kHoldRapid) {
        if (!AppearShot_Rapid(ms, step, forced)) return 0;
        return AppearShot_Missile(ms, step, forced);
    }
    return AppearShot_Normal(ms, step, forced);
}

int CGCmpJikiSayuki::AppearShot_Normal(uint32_t ms, float, int32_t forced)
{
    // A new push restarts the burst only once the frame counter has reached 4, so mashing faster
    // than that does not restart it.
    if (g_DIControl.GetButtonPush(0) && forced == 0 && GetFrame() >= 4) SetFrame(0);
    const int32_t frame = GetFrame();
    // A burst fires on frames 0, 3, 6 and 9, which is four volleys. Other frames only tick the
    // shot cooldown.
    if (!(frame < 11 && frame % 3 == 0)) {
        if (m_shotCooldown > 0) --m_shotCooldown;
        return 1;
    }
    const float f = Forward();
    // Straight shots fly at heading 0 or pi; angled shots at 0.2, or pi - 0.2 when facing left.
    // Their speeds keep a fixed 24 magnitude.
    const float r = m_facing ? 0.0f : Pi();
    const float a = m_facing ? 0.2f : Pi() - 0.2f;
    const float x = GetPos(AXIS_X) + 10.0f * f;
    const float y = GetPos(AXIS_Y);
    const float angledX = 24.0f * std::cos(0.2f) * f;
    const float angledY = 24.0f * std::sin(0.2f);
    const int32_t level = ShotLevel();
    int ok = 1;
    // A straight pair: the upper offset, the one speed, the lower offset.
    auto pair = [&](float upper, float upperSpread, float lower, float lowerSpread) {
        // Random draws happen in this order: upper Y, shared speed, lower Y. Both shots of a pair
        // share the one speed.
        const float y1 = y + upper + Rnd(-upperSpread, upperSpread);
        const float vx = f * Rnd(22.0f, 26.0f);
        const float y2 = y + lower + Rnd(-lowerSpread, lowerSpread);
        ok &= FireShot(ms, x, y1, r, vx, 0.0f);
        ok &= FireShot(ms, x, y2, r, vx, 0.0f);
    };
    auto angled = [&](float offset) {
        ok &= FireShot(ms, x, y + offset, a, angledX, angledY);
        ok &= FireShot(ms, x, y - offset, -a, angledX, -angledY);
    };
    // Level 0 fires one pair at +/-16. Level 1 adds an angled pair at +/-32, level 2 a straight
    // pair at +/-8, and level 3 an angled pair at +/-40. A level-2 volley is 6 shots.
    pair(16.0f, 8.0f, -16.0f, 4.0f);
    if (level >= 1) angled(32.0f);
    if (level >= 2) pair(8.0f, 8.0f, -8.0f, 4.0f);
    if (level >= 3) angled(40.0f);
    return ok;
}

int CGCmpJikiSayuki::AppearShot_Rapid(uint32_t ms, float, int32_t forced)
{
    if (!ReadyToFire(&m_shotCooldown, forced)) return 1;
    // Rapid shots fire every 4 ready calls at speed 16; from level 2 an extra pair at +/-16 joins
    // the +/-8 pair.
    m_shotCooldown = 4;
    const float f = Forward();
    const float r = m_facing ? 0.0f : Pi();
    const float x = GetPos(AXIS_X) + 10.0f * f;
    const float y = GetPos(AXIS_Y);
    const int32_t level = ShotLevel();
    int ok = FireShot(ms, x, y + 8.0f, r, 16.0f * f, 0.0f);
    ok &= FireShot(ms, x, y - 8.0f, r, 16.0f * f, 0.0f);
    if (level >= 2) {
        ok &= FireShot(ms, x, y + 16.0f, r, 16.0f * f, 0.0f);
        ok &= FireShot(ms, x, y - 16.0f, r, 16.0f * f, 0.0f);
    }
    return ok;
}

int CGCmpJikiSayuki::FireMissile(uint32_t ms, float vx0)
{
    const float f = Forward();
    const float r = m_facing ? 0.0f : Pi();
    int ok = 1;
    // The upper missile is built first and then the lower one, so the random draws match that
    // order.
    for (int32_t upper = 1; upper >= 0; --upper) {
        // u1 then u2, fresh for each missile, the upper one first.
        const float u1 = ActorRand();
        const float u2 = ActorRand();
        auto* missile = new (std::nothrow) CGCmpMissile();
        if (!missile || !missile->Initialize()) {
            delete missile;
            ok = 0;
            continue;
        }
        missile->SetPos(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), 0.0f, 0.0f, r);
        // Each missile starts moving backward at vx0 x f and accelerates forward at 0.5 per step.
        missile->SetVel(AXIS_X, vx0 * f);
        missile->SetAcc(AXIS_X, 0.5f * f);
        // The upper missile rises at 3 + u1 and slows by 0.08 + 0.1u2; the lower one is its
        // mirror.
        missile->SetVel(AXIS_Y, upper ? 3.0f + u1 : -3.0f - u1);
        missile->SetAcc(AXIS_Y, upper ? -0.08f - 0.1f * u2 : 0.08f + 0.1f * u2);
        ok &= RequestShot(ms, missile);
    }
    return ok;
}

int CGCmpJikiSayuki::AppearShot_Missile(uint32_t ms, float, int32_t forced)
{
    if (!ReadyToFire(&m_missileCooldown, forced)) return 1;
    m_missileCooldown = 12;
    const int32_t level = ShotLevel();
    int ok = 1;
    // Level 0 fires no missiles. Levels 1 and 2 fire one pair at -10; level 3 and up add a
    // slower-starting pair at -8.
    if (level >= 1) ok &= FireMissile(ms, -10.0f);
    if (level >= 3) ok &= FireMissile(ms, -8.0f);
    return ok;
}

// ---- blade and laser ----

int CGCmpJikiSayuki::MoveBlade(int32_t forced)
{
    // While the laser runs, the blade neither advances nor recovers gauge.
    if (m_laserActive) return 1;
    const int held = g_DIControl.GetButtonHold(2) && forced == 0;
    const int pushed = g_DIControl.GetButtonPush(2) && forced == 0;
    m_gauge += GameRules.BLADE_RECOVERY;
    if (m_gauge > GameRules.BLADE_CAPACITY) m_gauge = GameRules.BLADE_CAPACITY;
    // The lockout clears only once the gauge is back to half capacity.
    if (m_gauge >= GameRules.BLADE_CAPACITY / 2) m_lockout = 0;
    // Letting go of button 2 at any point disarms the blade, so it can no longer become a laser.
    if (!held) m_armed = 0;
    // A blade starts only on a fresh push, with no blade running and enough gauge. The step is set
    // to -1 and then incremented, so it starts at 0.
    if (pushed && m_bladeStep < 0 && m_gauge >= GameRules.BLADE_COST) {
        m_armed = 1;
        m_gauge -= GameRules.BLADE_COST;
        PlayActorSound(StageCommonResources.wavBlade);
        m_bladeStep = -1;
        ++m_bladeStep;
    } else if (m_bladeStep >= 0) {
        ++m_bladeStep;
    }
    // The blade ends after BLADE_FREEZE + 12 steps; with BLADE_FREEZE at 20 that is step 32. If it
    // was armed, still held and not locked out, the laser starts and the lockout is set.
    if (m_bladeStep >= GameRules.BLADE_FREEZE + 12) {
        m_bladeStep = -1;
        if (m_armed == 1 && held && m_lockout == 0) {
            m_lockout = 1;
            m_laserActive = 1;
            m_armed = 0;
            PlayActorSound(StageCommonResources.wavSayukiBomb);
            CGStageCommon* stage = StageCommonOf(this);
            if (GameRules.BOMB_MOTION_BLUR == 1 && stage) stage->StartMotionBlur(160);
        }
    }
    return 1;
}

int CGCmpJikiSayuki::MoveLaser()
{
    if (!m_laserActive) return 1;
    // The laser drains LASER_ENERGY per call, with the gauge clamped at 0.
    m_gauge -= GameRules.LASER_ENERGY;
    if (m_gauge < 0) m_gauge = 0;
    // The picture shakes by -8..7 on each axis, because (r & 15) - 8 is used for both.
    m_jitterX = (MzRand() & 15) - 8;
    m_jitterY = (MzRand() & 15) - 8;
    m_laserWidth = StepLaserWidth(m_laserWidth, m_gauge);
    // The laser ends only when the gauge is empty and StepLaserWidth has brought the width back to
    // exactly 0.
    if (m_gauge == 0 && m_laserWidth == 0.0f) {
        m_laserActive = 0;
        CGStageCommon* stage = StageCommonOf(this);
        if (stage) stage->SetMotionBlur(0, 8, 1);
    }
    return 1;
}

CGHitAreaModelBoundaryBox* CGCmpJikiSayuki::GetBladeHitArea()
{
    // Each box lasts two steps: steps 0..11 map to boxes 0..5, so step 7 uses box 3. Any other
    // step, including -1, gets an empty box.
    const int32_t i = m_bladeStep / 2;
    if (i < 0 || i > 5) {
        m_bladeBox.SetBox(0, 0, 0, 0, 0, 0);
        return &m_bladeBox;
    }
    float x0 = kBladeBoxes[i][0], x1 = kBladeBoxes[i][1];
    // Facing left mirrors the X range about 0, so [-35, 15] becomes [-15, 35].
    if (!m_facing) {
        const float t = x0;
        x0 = -x1;
        x1 = -t;
    }
    const float shift = 15.0f * Forward();
    // The box reaches 15 ahead of the ship and spans +/-100 in Z.
    m_bladeBox.SetBox(x0 + shift, kBladeBoxes[i][2], -100.0f, x1 + shift, kBladeBoxes[i][3], 100.0f);
    return &m_bladeBox;
}

CGHitAreaModelBoundaryBox* CGCmpJikiSayuki::GetLaserHitArea()
{
    // The beam box starts 20 ahead and runs 900 along the facing direction, spanning +/-120 in Y
    // and +/-100 in Z.
    float x0 = 0.0f, x1 = 900.0f;
    if (!m_facing) {
        x0 = -900.0f;
        x1 = 0.0f;
    }
    const float shift = 20.0f * Forward();
    m_laserBox.SetBox(x0 + shift, -120.0f, -100.0f, x1 + shift, 120.0f, 100.0f);
    return &m_laserBox;
}

// ---- items, damage, bomb ----

int CGCmpJikiSayuki::ExecComSet(CGComSet* set)
{
    return RouteComSet(set, "CGCmpJikiSayuki",
                       static_cast<int (CGCmpJiki::*)(CGComSet*)>(&CGCmpJikiSayuki::ExecComSet_RequestSendEValueA));
}

int CGCmpJikiSayuki::ExecComSet_Damage(CGComSet* set)
{
    return ApplyShieldDamage(set);
}

int CGCmpJikiSayuki::ExecComSet_RequestSendEValueA(CGComSet* set)
{
    // An item refills the gauge by BLADE_ITEM_RECOVERY, clamped at capacity.
    m_gauge += GameRules.BLADE_ITEM_RECOVERY;
    if (m_gauge > GameRules.BLADE_CAPACITY) m_gauge = GameRules.BLADE_CAPACITY;
    int32_t full = 0;
    // The flow gain comes from the first long argument of the command set.
    if (!AddFlow(set->GetLong(0)->Evaluate(), &full,
                 "CGCmpJikiSayuki::ExecComSet_RequestSendEValueA : フローレベル設定に失敗しました。\n"))
        return 0;
    // The result of OnFlowFull is ignored, and the sound plays either way.
    if (full) OnFlowFull();
    PlayActorSound(StageCommonResources.wavItemGet);
    return 1;
}

int CGCmpJikiSayuki::OnFlowFull()
{
    CGTarvoState* state = CGTarvoState::GetInstance();
    if (!state) return 0;
    // The level rises even when the stock is already full.
    if (state->GetShotLevel() < kShotLevelMax) state->AddShotLevel(1);
    // A full stock keeps the gauge full.
    if (state->GetFlowStock() >= kStockMax) return 1;
    state->AddScore(10000);
    state->SetFlow(0);
    // The stock counts filled gauges and is what IsBombReady tests.
    state->SetFlowStock(state->GetFlowStock() + 1);
    AnnounceFlow(0);
    return 1;
}

int CGCmpJikiSayuki::IsBombReady()
{
    CGTarvoState* state = CGTarvoState::GetInstance();
    // A bomb is ready once at least one gauge is stocked.
    return state && state->GetFlowStock() >= 1 ? 1 : 0;
}

int CGCmpJikiSayuki::OnMiss()
{
    CGTarvoState* state = CGTarvoState::GetInstance();
    // With no stock, the miss costs a shot level, if there is one, and the base miss handling
    // runs.
    if (!IsBombReady()) {
        if (state && state->GetShotLevel() >= 1) state->AddShotLevel(-1);
        return CGCmpJiki::OnMiss();
    }
    m_invincible = kBombInvincible;
    // With stock, the miss becomes a bomb. Holding fire past the rapid threshold spends exactly
    // one stocked gauge. The state is non-null here because IsBombReady returned 1.
    if (m_hold >= kHoldRapid) {
        const int32_t stock = state->GetFlowStock() - 1;
        state->SetFlowStock(stock < 0 ? 0 : stock);
    } else {
        // Kept as the game has it: without holding fire the whole stock goes.
        state->SetFlowStock(0);
        if (state->GetShotLevel() >= 1) state->AddShotLevel(-1);
    }
    // The flow resets and damage is turned off, so the bomb's invincibility covers the ship.
    state->SetFlow(0);
    SetEnableDamaging(0);
    AppearBomb();
    return 1;
}

int CGCmpJikiSayuki::AppearBomb()
{
    auto* bomb = new (std::nothrow) CGCmpSayukiBomb();
    // If creation or setup fails, the bomb is deleted and only the sound plays.
    if (bomb && bomb->Initialize()) {
        bomb->SetPos(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z));
        RequestOrDelete(GetStage(), MOVE_BOMB, bomb, kFromCategory, 0, 0);
    } else {
        delete bomb;
    }
    PlayActorSound(StageCommonResources.wavSayukiBomb);
    return 1;
}

// ---- drawing ----

int CGCmpJikiSayuki::DrawQueue()
{
    CGStage* stage = GetStage();
    if (!stage) return 0;
    // Adds the debug layer on top of the four drawing layers.
    for (int32_t layer : {13, 14, 15, 17, static_cast<int32_t>(LAYER_DEBUG)}) stage->RegistDrawQueue(layer, this);
    return 1;
}

int CGCmpJikiSayuki::Draw(uint32_t, float, int32_t layer)
{
    // Nothing is drawn while the ship has no state or is in its miss sequence.
    if (m_jikiState == JIKI_NONE || m_jikiState == JIKI_MISS) return 1;
    switch (layer) {
    case 13:
        DrawBody();
        break;
    case 17:
        if (GetExist() && !m_turning) DrawBoost();
        break;
    case 15:
        if (GetEnableDamaging() == 0) DrawInvincibleField();
        // While rapid-holding, the hit-area models are drawn on the field layer.
        if (m_hold >= kHoldRapid) DrawHitAreaModels();
        break;
    case 14:
        DrawBlade();
        DrawLaser();
        break;
    case LAYER_DEBUG:
        DrawDebugInfo3D();
        break;
    default:
        break;
    }
    // Checked on every registered layer, so DrawBombReady runs once per layer per frame while a
    // bomb is ready.
    if (IsBombReady()) DrawBombReady();
    return 1;
}

int CGCmpJikiSayuki::DrawBody()
{
    return DrawBodyObject(StageCommonResources.objJiki_Sayuki, 1.0f);
}

int CGCmpJikiSayuki::DrawBoost()
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    // The two boost points sit 12 from the center, in the plane of the ship's Rx roll.
    const float c = 12.0f * std::cos(-GetPos(AXIS_RX));
    const float s = 12.0f * std::sin(-GetPos(AXIS_RX));
    const float x = GetPos(AXIS_X), y = GetPos(AXIS_Y), z = GetPos(AXIS_Z);
    const float ys[2] = {y + c, y - c};
    const float zs[2] = {z - s, z + s};
    int ok = 1;
    if (m_facing) {
        const int32_t object = Series(StageCommonResources.objBoost00, (m_stateFrame / 3) % 3);
        // The X scale flickers 1.0, 1.1, 1.2 with the frame counter.
        const float sx = 1.0f + static_cast<float>(GetFrame() % 3) / 10.0f;
        for (int32_t i = 0; i < 2; ++i) {
            ok &= ActorDrawObject(dg, object, x - 20.0f, ys[i], zs[i], 0.0f, 0.0f, 0.0f, 255, sx, 1.0f, 1.0f, 1.0f);
        }
    } else {
        // Facing left draws tail models tilted by pi/4 either way, with an overall scale of 1.0,
        // 1.2, 1.4 every 2 state frames.
        const float overall = 1.0f + static_cast<float>((m_stateFrame / 2) % 3) / 5.0f;
        const float quarter = Pi() / 4.0f;
        ok &= ActorDrawObject(dg, StageCommonResources.objJikiTail, x + 13.0f, ys[0] + 3.0f, zs[0], 0.0f, 0.0f,
                              -quarter, 255, 1.0f, 1.0f, 1.0f, overall);
        ok &= ActorDrawObject(dg, StageCommonResources.objJikiTail, x + 13.0f, ys[1] - 3.0f, zs[1], 0.0f, 0.0f,
                              quarter, 255, 1.0f, 1.0f, 1.0f, overall);
    }
    return ok;
}

int CGCmpJikiSayuki::DrawInvincibleField()
{
    return m_field.Draw(this);
}

int CGCmpJikiSayuki::DrawBlade()
{
    // Uses the same condition as the shot gate in AppearShot: the blade shows exactly when shots
    // are suppressed.
    if (!IsBladeActive() || IsBladeFrozen()) return 1;
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    // The cull object stays alive through the blade draw below.
    CullOff cull(dg);
    const float f = Forward();
    // The blade model frame is step / 2, matching the hit box table. The X scale f mirrors the
    // model when facing left.
    return ActorDrawObject(dg, Series(StageCommonResources.objBlade0, m_bladeStep / 2), GetPos(AXIS_X) + 15.0f * f,
                           GetPos(AXIS_Y), GetPos(AXIS_Z), 0.0f, 0.0f, 0.0f, 255, f, 1.0f, 1.0f, 1.0f);
}

int CGCmpJikiSayuki::DrawLaser()
{
    if (!m_laserActive) return 1;
    // The beam origin is 20 ahead facing right and 40 to the left facing left, plus the random
    // jitter.
    const float x = GetPos(AXIS_X) + static_cast<float>(m_jitterX) + (m_facing ? 20.0f : -40.0f);
    return DrawLaserPicture(x, m_jitterY, Forward(), m_laserWidth);
}

int CGCmpJikiSayuki::DrawBombReady()
{
    return 1;
}
