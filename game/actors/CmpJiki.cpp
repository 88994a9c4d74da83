/*
 * Holds the ship logic and helpers that ship components build on. Move counts invincibility down,
 * sets the attack and damage flags, dispatches on the ship state, then updates effects and the
 * transform. Helpers cover input movement, turning, banking, shooting, the flow gauge and the
 * shield, plus a blinking, spinning invincibility field and the laser-width step the dolphin also
 * uses. SetJikiState resets m_stateFrame, which the miss timer and the blink both read. Effects,
 * shots and debris are requested from the stage under fixed move categories.
 */
#include "game/actors/CmpJiki.h"

#include <cmath>
#include <new>

#include "base/LogFile.h"
#include "game/actors/ActorKit.h"
#include "game/actors/CmpJikiSmoke.h"
#include "game/actors/CmpMessage.h"
#include "game/actors/CmpShot.h"
#include "game/actors/CmpShieldWarning.h"
#include "game/actors/CmpSmoke.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommon.h"
#include "game/scenes/StageCommonResources.h"
#include "media/input/DIControl.h"
#include "scene/core/Categories.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/Stage.h"
#include "scene/kit/Cmp2DAnim.h"
#include "scene/script/ComSet.h"

namespace {
// The source category given for explosion pieces, and the minimum invincibility kept while the
// position is forced.
constexpr int32_t kFromCategory = 17;
constexpr int32_t kForcedInvincible = 60;
}  // namespace

float StepLaserWidth(float width, int32_t gauge)
{
    // The width grows by 0.1 per call while the gauge is above 0, capped at 1; for example, 0.95
    // becomes 1.0.
    if (gauge > 0) return width + 0.1f > 1.0f ? 1.0f : width + 0.1f;
    // Ten steps of 0.1 do not come back to 0 exactly in single precision.
    return width - 0.1f < 0.001f ? 0.0f : width - 0.1f;
}

// ---- invincibility field ----

void CGJikiField::Reset()
{
    angle[0] = angle[1] = angle[2] = 0.0f;
    // The field starts fully opaque, fading by 6 per frame.
    blink = 255;
    blinkStep = 6;
    size = 1.0f;
}

void CGJikiField::Update(int32_t invincible)
{
    blink += blinkStep;
    // Blink bounces between 0 and 255. From 255, +6 gives 261, which is clamped back to 255 with
    // the step reversed.
    if (blink >= 256) {
        blink = 255;
        blinkStep = -blinkStep;
    } else if (blink < 0) {
        blink = 0;
        blinkStep = -blinkStep;
    }
    angle[1] += 0.05f;
    angle[2] += 0.1f;
    // The size falls in step with the invincibility left: 3 when full, 1.5 at half, 0 when done.
    const float left = static_cast<float>(invincible) / static_cast<float>(JIKI_INVINCIBLE_FRAMES);
    size = 3.0f * (left > 0.0f ? left : 0.0f);
}

int CGJikiField::Draw(const CGComponent* ship) const
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    CullOff cull(dg);
    const int32_t object = StageCommonResources.objInvincibleField;
    const float x = ship->GetPos(AXIS_X), y = ship->GetPos(AXIS_Y), z = ship->GetPos(AXIS_Z);
    // Two copies spin about different axes, with the blink as alpha and the size as the overall
    // scale.
    int ok = ActorDrawObject(dg, object, x, y, z, 0.0f, angle[1], angle[2], blink, 1.0f, 1.0f, 1.0f, size);
    ok &= ActorDrawObject(dg, object, x, y, z, angle[1], 0.0f, angle[2], blink, 1.0f, 1.0f, 1.0f, size);
    return ok;
}

// ---- ship base ----

CGCmpJiki::CGCmpJiki()
{
    CGCmpJiki::InitMembers();
}

CGCmpJiki::~CGCmpJiki() = default;

int CGCmpJiki::InitMembers()
{
    m_stateFrame = 0;
    m_jikiState = JIKI_NONE;
    // A new ship starts out invincible for the full JIKI_INVINCIBLE_FRAMES.
    m_invincible = JIKI_INVINCIBLE_FRAMES;
    return 1;
}

int CGCmpJiki::ReleaseMembers()
{
    // The ship's own fields are reset before the base releases its members.
    CGCmpJiki::InitMembers();
    return CGCmpScript::ReleaseMembers();
}

int CGCmpJiki::Initialize()
{
    if (!CGCmpScript::Initialize()) return 0;
    m_stateFrame = 0;
    return 1;
}

int CGCmpJiki::SetJikiState(int32_t state)
{
    m_jikiState = state;
    // Setting any state, even the current one, restarts the state frame count.
    m_stateFrame = 0;
    return 1;
}

int32_t CGCmpJiki::GetJikiState()
{
    return m_jikiState;
}

int CGCmpJiki::Move(uint32_t ms, float step)
{
    // Outside the miss state, damage is enabled only once invincibility reaches 0. During a miss
    // the flags stay as OnMiss set them.
    if (m_invincible > 0) --m_invincible;
    if (GetJikiState() != JIKI_MISS) {
        SetEnableAttacking(1);
        SetEnableDamaging(m_invincible == 0 ? 1 : 0);
    }
    CGStageCommon* stage = StageCommonOf(this);
    const int32_t forced = stage ? stage->GetJikiForcedPos() : 0;
    switch (m_jikiState) {
    case JIKI_APPEAR:
        MoveAppear(ms, step);
        break;
    case JIKI_NORMAL:
        MoveNormal(ms, step, forced);
        // While the position is forced, invincibility never falls below 60 frames, so the pulled
        // ship cannot be hurt.
        if (forced != 0 && m_invincible < kForcedInvincible) m_invincible = kForcedInvincible;
        break;
    case JIKI_STAGECLEAR:
        MoveStageClear(ms, step);
        break;
    case JIKI_FRAMEOUT:
        MoveFrameOut(ms, step);
        break;
    case JIKI_MISS:
        MoveMiss(ms, step);
        break;
    default:
        break;  // -1, and any other value (the stage viewer's 255): nothing
    }
    UpdateEffect(ms, step);
    CountUpFrame();
    // This counts frames since the last SetJikiState. A state set during this frame's handler is
    // seen as 1 by the next handler.
    ++m_stateFrame;
    if (!GetCoordinate()->PrepareLocalTransformMatrix()) {
        PrintError("CGCmpJiki::Move : PrepareLocalTransformMatrix()がエラーを返しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpJiki::MoveAppear(uint32_t, float)
{
    // Velocity first, then position, one frame each whatever the step.
    for (int32_t axis = 0; axis < COORD_AXES; ++axis) AddVel(axis, GetAcc(axis));
    for (int32_t axis = 0; axis < COORD_AXES; ++axis) AddPos(axis, GetVel(axis));
    // GetFrame counts every frame, not state frames: the sound plays at 25 and normal play starts
    // at 60.
    if (GetFrame() == 60) SetJikiState(JIKI_NORMAL);
    if (GetFrame() == 25) PlayActorSound(StageCommonResources.wavJikiAppear);
    return 1;
}

int CGCmpJiki::OnMiss()
{
    SetEnableAttacking(0);
    SetEnableDamaging(0);
    SetJikiState(JIKI_MISS);
    AppearExplosion();
    CGStageCommon* stage = StageCommonOf(this);
    // A miss clears the stage's no-miss flag.
    if (stage) stage->SetNoMiss(0);
    return 1;
}

int CGCmpJiki::MoveStageClearTurn(float step, int32_t* turning)
{
    SetEnableAttacking(0);
    SetEnableDamaging(0);
    int32_t arrived = 0;
    // RZ turns to 0 at 0.4 per call, reporting turning until it arrives; arrival plays the sound
    // and starts frame-out.
    PosTo(AXIS_RZ, 0.0f, 0.4f, &arrived);
    if (turning) *turning = arrived ? 0 : 1;
    if (arrived) {
        PlayActorSound(StageCommonResources.wavJikiAppear);
        SetJikiState(JIKI_FRAMEOUT);
    }
    CalculateNextState(step);
    return 1;
}

int CGCmpJiki::MoveFrameOutCommon(float step)
{
    SetEnableAttacking(0);
    SetEnableDamaging(0);
    // Frame-out accelerates the ship to the right by 0.4 with attack and damage off.
    SetAcc(AXIS_X, 0.4f);
    CalculateNextState(step);
    return 1;
}

int CGCmpJiki::MoveMissCommon(float step)
{
    StopMove();
    CalculateNextState(step);
    // This returns 1 only once the ship is removed after more than 40 state frames; 0 means the
    // miss is still running.
    if (m_stateFrame > 40) {
        SetExist(0);
        return 1;
    }
    return 0;
}

int CGCmpJiki::AppearExplosionParts(int32_t downSound)
{
    CGStage* stage = GetStage();
    const float x = GetPos(AXIS_X), y = GetPos(AXIS_Y), z = GetPos(AXIS_Z);
    for (int32_t i = 0; i < 7; ++i) {
        // X before Y.
        const float vx = RandomFloat(0.0f, -4.0f, 8.0f);
        const float vy = RandomFloat(0.0f, -4.0f, 8.0f);
        if (StageCommonResources.sprExplodeM00 < 0) continue;
        auto* spark = new (std::nothrow) CGCmp2DAnim();
        if (!spark) continue;
        spark->Initialize();
        spark->Configure(StageCommonResources.sprExplodeM00, 2.0f, 2.0f, LAYER_FLAT, 64, 16, 4, 1);
        spark->SetPos(x, y, z, 0.0f, 0.0f, 0.0f);
        spark->SetVel(AXIS_X, vx);
        spark->SetVel(AXIS_Y, vy);
        spark->SetAlpha(0.7f);
        spark->SetAlphaVel(-0.02f);
        spark->SetAlphaMode(2);
        RequestOrDelete(stage, MOVE_EXPLOSION, spark, kFromCategory, 0, 0);
    }
    // Fifteen smoke puffs start at the ship's position.
    for (int32_t i = 0; i < 15; ++i) {
        auto* smoke = new (std::nothrow) CGCmpSmoke();
        if (!smoke) continue;
        smoke->Initialize();
        smoke->SetPos(x, y, z, 0.0f, 0.0f, 0.0f);
        RequestOrDelete(stage, MOVE_EXPLOSION, smoke, kFromCategory, 0, 0);
    }
    PlayActorSound(downSound);
    return 1;
}

int CGCmpJiki::RouteComSet(CGComSet* set, const char* className, int (CGCmpJiki::*onItem)(CGComSet*))
{
    if (!set) {
        PrintError("%s::ExecComSet : ComSet に NULL が指定されました。\n", className);
        return 0;
    }
    switch (set->GetCode()) {
    case ComSet_Damage:
        // Damage and item requests are checked before they are handled. The item handler comes in
        // as a member pointer so each ship supplies its own, and className only labels the log
        // lines.
        if (!CheckComSet(set, className)) return 0;
        return ExecComSet_Damage(set) ? 1 : 0;
    case ComSet_RequestSendEValueA:
        if (!CheckComSet(set, className)) return 0;
        return (this->*onItem)(set) ? 1 : 0;
    default:
        return CGCmpScript::ExecComSet(set) ? 1 : 0;
    }
}

int CGCmpJiki::ApplyShieldDamage(CGComSet* set)
{
    // Damage applies only while enabled, and d of 0 or less is ignored. Shield 10 with d = 4
    // leaves 6; d = 12 leaves 0, and any shield at or below 0 calls OnMiss.
    if (GetEnableDamaging() != 1) return 1;
    const int32_t d = set->GetLong(0)->Evaluate();
    if (d > 0) m_shield = d >= m_shield ? 0 : m_shield - d;
    if (m_shield <= 0) OnMiss();
    return 1;
}

int CGCmpJiki::ClampToScreen()
{
    // The ship is kept within half the view in each direction.
    const float hw = static_cast<float>(HalfVW()), hh = static_cast<float>(HalfVH());
    if (GetPos(AXIS_X) > hw) SetPos(AXIS_X, hw);
    if (GetPos(AXIS_X) < -hw) SetPos(AXIS_X, -hw);
    if (GetPos(AXIS_Y) > hh) SetPos(AXIS_Y, hh);
    if (GetPos(AXIS_Y) < -hh) SetPos(AXIS_Y, -hh);
    return 1;
}

int CGCmpJiki::BankRx()
{
    // Up and down bank the ship by 0.06 per frame. With neither held, it eases toward -1.2 and
    // snaps within a step; the range is -1.6 to -0.8. From -1.0 with no input, the next value is
    // -1.06.
    constexpr float kNeutral = -1.2f, kStep = 0.06f, kRange = 0.4f;
    const DICONTROL& in = g_DIControl;
    float rx = GetPos(AXIS_RX);
    if (in.IsUp()) rx -= kStep;
    if (in.IsDown()) rx += kStep;
    if (!in.IsUp() && !in.IsDown()) {
        const float d = kNeutral - rx;
        if (std::fabs(d) < kStep) {
            rx = kNeutral;
        } else {
            rx += d > 0.0f ? kStep : -kStep;
        }
    }
    if (rx < kNeutral - kRange) rx = kNeutral - kRange;
    if (rx > kNeutral + kRange) rx = kNeutral + kRange;
    return SetPos(AXIS_RX, rx);
}

int CGCmpJiki::AppearTrailSmoke(uint32_t ms, float x, const char* failLine)
{
    auto* smoke = new (std::nothrow) CGCmpJikiSmoke();
    // The smoke takes the given x and the ship's Y and Z. A failed init deletes it, and any
    // failure logs failLine.
    if (smoke && smoke->Initialize()) {
        smoke->SetPos(x, GetPos(AXIS_Y), GetPos(AXIS_Z));
        if (RequestOrDelete(GetStage(), MOVE_EFFECT, smoke, GetMoveCategory(), ms, 0)) return 1;
    } else {
        delete smoke;
    }
    PrintError("%s", failLine);
    return 0;
}

int CGCmpJiki::AppearShieldWarning(uint32_t ms, int32_t dy)
{
    CDGControl* dg = GetSceneDGControl();
    auto* warning = new (std::nothrow) CGCmpShieldWarning();
    if (!dg || !warning || !warning->Initialize()) {
        delete warning;
        return 0;
    }
    int sx = 0, sy = 0;
    // The warning is placed at the ship's screen projection, shifted by dy in Y.
    dg->ProjectToScreen(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), &sx, &sy);
    warning->SetPos(static_cast<float>(sx), static_cast<float>(sy + dy), 0.0f);
    return RequestOrDelete(GetStage(), MOVE_EFFECT, warning, GetMoveCategory(), ms, 0);
}

int CGCmpJiki::MoveByInput(float speed)
{
    const DICONTROL& in = g_DIControl;
    if (in.IsRight()) AddPos(AXIS_X, speed);
    if (in.IsLeft()) AddPos(AXIS_X, -speed);
    if (in.IsUp()) AddPos(AXIS_Y, speed);
    if (in.IsDown()) AddPos(AXIS_Y, -speed);
    return 1;
}

int CGCmpJiki::PullToForcedPlace(int32_t forced, float speed)
{
    // Forced -1 pulls the ship to (-250, 0) and +1 to (250, 0); any other value leaves it alone.
    if (forced != -1 && forced != 1) return 1;
    PosTo(AXIS_X, forced == -1 ? -250.0f : 250.0f, speed);
    PosTo(AXIS_Y, 0.0f, speed);
    return 1;
}

int CGCmpJiki::FlyTurning(float speed, int32_t forced, int32_t swingSound, int32_t* facing, int32_t* turning)
{
    // Button 1 flips the facing only when not forced. While forced, the facing is set toward the
    // centre (left side faces right), and the sound plays only on a real change.
    if (g_DIControl.GetButtonPush(1) && forced == 0) {
        *facing = *facing ? 0 : 1;
        PlayActorSound(swingSound);
    }
    if (forced == -1 || forced == 1) {
        const int32_t toward = forced == -1 ? 1 : 0;
        if (*facing != toward) {
            *facing = toward;
            PlayActorSound(swingSound);
        }
        PullToForcedPlace(forced, speed);
    }
    // Input still moves the ship after the forced pull.
    MoveByInput(speed);

    int32_t arrived = 0;
    // Facing 1 aims RZ at 0 and facing 0 at pi; turning stays 1 until it arrives.
    PosTo(AXIS_RZ, *facing ? 0.0f : static_cast<float>(GetPI()), 0.4f, &arrived);
    *turning = arrived ? 0 : 1;

    // The ship is clamped after every move, and banking comes last.
    ClampToScreen();
    return BankRx();
}

int32_t CGCmpJiki::ShotLevel()
{
    CGTarvoState* state = CGTarvoState::GetInstance();
    return state ? state->GetShotLevel() : 0;
}

int CGCmpJiki::ReadyToFire(int32_t* cooldown, int32_t forced)
{
    // Fires when the button is held, the cooldown is 0 and the position is not forced; the
    // cooldown counts down only on calls that do not fire. From 3 with the button held: 2, 1, 0,
    // then the fourth call fires.
    if (g_DIControl.GetButtonHold(0) && *cooldown == 0 && forced == 0) return 1;
    if (*cooldown > 0) --*cooldown;
    return 0;
}

CGCmpShot* CGCmpJiki::MakeShot(float x, float y, float rz, float vx, float vy)
{
    auto* shot = new (std::nothrow) CGCmpShot();
    if (!shot || !shot->Initialize()) {
        delete shot;
        return nullptr;
    }
    // Only RZ is kept from the caller; X and Y rotation are zero.
    shot->SetPos(x, y, GetPos(AXIS_Z), 0.0f, 0.0f, rz);
    shot->SetVel(vx, vy, 0.0f);
    return shot;
}

int CGCmpJiki::RequestShot(uint32_t ms, CGComponent* shot)
{
    return RequestOrDelete(GetStage(), MOVE_JIKISHOT, shot, GetMoveCategory(), ms, 0);
}

int CGCmpJiki::FireShot(uint32_t ms, float x, float y, float rz, float vx, float vy)
{
    return RequestShot(ms, MakeShot(x, y, rz, vx, vy));
}

int CGCmpJiki::AddFlow(int32_t n, int32_t* full, const char* failLine)
{
    CGTarvoState* state = CGTarvoState::GetInstance();
    // The new flow is summed in 64 bits and capped at JIKI_FLOW_MAX, with no lower bound here.
    // *full is set only when the store succeeds; with a cap of 100, 95 + 10 stores 100 and sets
    // full.
    int64_t flow = static_cast<int64_t>(state ? state->GetFlow() : 0) + n;
    if (flow > JIKI_FLOW_MAX) flow = JIKI_FLOW_MAX;
    if (!state || !state->SetFlow(static_cast<int32_t>(flow))) {
        PrintError("%s", failLine);
        return 0;
    }
    *full = flow == JIKI_FLOW_MAX ? 1 : 0;
    return 1;
}

int CGCmpJiki::AnnounceFlow(int32_t kind)
{
    auto* message = new (std::nothrow) CGCmpMessage();
    // A message that fails to set up is deleted, but the sound still plays and its result is
    // returned.
    if (message && message->Initialize() && message->SetKind(kind)) {
        RequestOrDelete(GetStage(), MOVE_EFFECT, message, GetMoveCategory(), 0, 0);
    } else {
        delete message;
    }
    return PlayActorSound(StageCommonResources.wavFlowStock);
}

CGTarvoState* CGCmpJiki::ResumeShield(const char* className)
{
    CGTarvoState* state = CGTarvoState::GetInstance();
    // The shield comes back from the state kept between stages; null means it could not be
    // restored.
    if (!state || !SetShield(state->GetShield())) {
        PrintError("%s::ResumePreviousStageState : シールド量の設定に失敗しました。\n", className);
        return nullptr;
    }
    return state;
}

int CGCmpJiki::KeepForNextStage(int32_t optionCount)
{
    // Shield and option count are kept for the next stage. Without a state nothing is kept, yet 1
    // is returned.
    if (CGTarvoState* state = CGTarvoState::GetInstance()) {
        state->SetShield(m_shield);
        state->SetOptionCount(optionCount);
    }
    return 1;
}

int CGCmpJiki::IsBlinkedOut() const
{
    // While damage is off, frames 0 and 1 of every four are shown and frames 2 and 3 are hidden.
    return GetEnableDamaging() == 0 && (m_stateFrame / 2) % 2 == 1 ? 1 : 0;
}

int CGCmpJiki::DrawBodyObject(int32_t object, float overall)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    // A blinked-out frame counts as drawn.
    if (IsBlinkedOut()) return 1;
    return ActorDrawObject(dg, object, GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), GetPos(AXIS_RX),
                           GetPos(AXIS_RY), GetPos(AXIS_RZ), 255, 1.0f, 1.0f, 1.0f, overall);
}

int CGCmpJiki::DrawLaserPicture(float x, int32_t jitterY, float sx, float width)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    CullOff cull(dg);
    // sx goes in as the first scale and width as the second, just as the dolphin passes its facing
    // and m_laserWidth.
    AlphaModeSet additive(dg, 2);
    return ActorDrawObject(dg, StageCommonResources.objLaser, x, GetPos(AXIS_Y) + static_cast<float>(jitterY),
                           GetPos(AXIS_Z), 0.0f, 0.0f, 0.0f, 255, sx, width, 1.0f, 1.0f);
}
