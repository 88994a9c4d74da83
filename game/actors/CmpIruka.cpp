/*
 * Drives the dolphin each frame from the ship's state and the input. Move picks one of three
 * behaviours by m_mode: following the ship, flying to a placed target, or flying back to the ship.
 * Then, in every mode, it releases the anger bombs when anger is full, updates the laser, ticks
 * the speech bubble and applies the physics step. The behaviours compute m_targets, which PosTo
 * then chases. Every shot goes through Fire, which sets up each shot after requesting it from the
 * stage. Draw picks the body sprite from mode and anger, then adds the laser and speech objects.
 */
#include "game/actors/CmpIruka.h"

#include <cmath>
#include <new>

#include "base/LogFile.h"
#include "base/Utils.h"
#include "game/actors/ActorKit.h"
#include "game/actors/CmpIkariBomb.h"
#include "game/actors/CmpJiki.h"
#include "game/actors/CmpJikiHitomi.h"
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

// Both DrawQueue and Draw use this layer; Draw ignores every other layer.
constexpr int32_t kLayer = 14;
// Mode numbers for following and collecting; every other value of m_mode counts as a placed
// direction.
constexpr int32_t kFollow = 0;
constexpr int32_t kCollect = 5;
// The sway acceleration: pushed on at frame 60 of each 120-frame cycle and pulled back at 120.
constexpr float kSway = 0.078125f;
// How long a speech object stays after ShowSpeech; Move counts the timer down.
constexpr int32_t kSpeechFrames = 120;

float Pi() { return static_cast<float>(GetPI()); }

}  // namespace

// A speech timer of -1 means no speech, and Draw shows speech only while the timer is 0 or more.
CGCmpIruka::CGCmpIruka()
    : m_targets{}, m_sway(0), m_mode(kFollow), m_cooldown(0), m_anger(0), m_laserActive(0), m_jitterX(0),
      m_jitterY(0), m_laserWidth(0.0f), m_speechTimer(-1), m_speechObject(-1)
{
}

CGCmpIruka::~CGCmpIruka() = default;

int CGCmpIruka::Initialize()
{
    // The base Initialize runs first, so its failure returns 0 before any dolphin state is reset.
    if (!CGCmpScript::Initialize()) return 0;
    SetPos(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    m_sway = 0;
    m_mode = kFollow;
    m_cooldown = 0;
    m_anger = 0;
    m_speechTimer = -1;
    m_speechObject = -1;
    for (float& t : m_targets) t = 0.0f;
    // A 30-unit hit box. Attacking is enabled and damaging is disabled, so the dolphin hits
    // without being hurt.
    if (!SetCubeHitBox(this, 30.0f)) return 0;
    SetEnableDamaging(0);
    SetEnableAttacking(1);
    m_laserActive = 0;
    m_jitterX = 0;
    m_jitterY = 0;
    m_laserWidth = 0.0f;
    return 1;
}

int CGCmpIruka::SetTargets(float x, float y, float z, float rx, float ry, float rz)
{
    const float v[6] = {x, y, z, rx, ry, rz};
    for (int32_t i = 0; i < 6; ++i) m_targets[i] = v[i];
    return 1;
}

// The index is not checked: i must be 0 to 5, in the axis order of SetTargets.
int CGCmpIruka::SetTarget(int32_t i, float v) { m_targets[i] = v; return 1; }
float CGCmpIruka::GetTarget(int32_t i) { return m_targets[i]; }
int CGCmpIruka::AddTarget(int32_t i, float v) { m_targets[i] += v; return 1; }

int CGCmpIruka::IsSet()
{
    // Gives 1 for every mode except 0 and 5, that is, for the placed directions.
    return m_mode != kFollow && m_mode != kCollect ? 1 : 0;
}

int CGCmpIruka::FacesRight() const
{
    // The left column of the keypad (1, 4, 7) faces left; every other mode faces right.
    return m_mode == 1 || m_mode == 4 || m_mode == 7 ? 0 : 1;
}

int CGCmpIruka::AddAnger(int32_t n)
{
    // The sum is taken in 64 bits so a large n cannot overflow before the clamp. For example,
    // anger 5 with n = -10 gives -5, which is stored as 0.
    int64_t anger = static_cast<int64_t>(m_anger) + n;
    if (anger < 0) anger = 0;
    if (anger > GameRules.IRUKA_ANGRY_MAX) anger = GameRules.IRUKA_ANGRY_MAX;
    m_anger = static_cast<int32_t>(anger);
    return 1;
}

int CGCmpIruka::IsAngry() const
{
    // The threshold is 60% of the maximum, worked out in 64 bits. For example, a maximum of 1000
    // makes the dolphin angry above 600.
    return m_anger > static_cast<int64_t>(GameRules.IRUKA_ANGRY_MAX) * 60 / 100 ? 1 : 0;
}

CGHitAreaModelBoundaryBox* CGCmpIruka::GetLaserHitArea()
{
    // The box is rebuilt on every call from the facing. Facing right, X covers 20 to 920; facing
    // left, X covers -920 to -20. The pointer is to a member, so the next call overwrites what an
    // earlier caller holds.
    const int right = FacesRight();
    const float shift = right ? 20.0f : -20.0f;
    if (right) {
        m_laserBox.SetBox(0.0f + shift, -120.0f, -100.0f, 900.0f + shift, 120.0f, 100.0f);
    } else {
        m_laserBox.SetBox(-900.0f + shift, -120.0f, -100.0f, 0.0f + shift, 120.0f, 100.0f);
    }
    return &m_laserBox;
}

int CGCmpIruka::SetLaser(int32_t flag)
{
    m_laserActive = flag;
    return 1;
}

int CGCmpIruka::ShowSpeech(int32_t object)
{
    m_speechObject = object;
    // A new speech replaces the shown object and restarts the 120-frame timer.
    m_speechTimer = kSpeechFrames;
    return 1;
}

CGComponent* CGCmpIruka::Ship() const
{
    CGStage* stage = GetStage();
    CGComponent* ship = stage ? stage->GetJiki(0) : nullptr;
    // A ship that no longer exists counts as no ship.
    return ship && ship->GetExist() ? ship : nullptr;
}

int32_t CGCmpIruka::ShipState() const
{
    auto* ship = dynamic_cast<CGCmpJiki*>(Ship());
    // A ship that is missing or not a CGCmpJiki reads as JIKI_NONE.
    return ship ? ship->GetJikiState() : JIKI_NONE;
}

int CGCmpIruka::Forced() const
{
    CGStageCommon* stage = StageCommonOf(this);
    return stage ? stage->GetJikiForcedPos() : 0;
}

// ---- the frame ----

int CGCmpIruka::Move(uint32_t ms, float step)
{
    // Any ship state other than normal, including no ship at all, sends the dolphin back to
    // follow. During frame-out it also gains an X acceleration of 0.2.
    const int32_t s = ShipState();
    if (s != JIKI_NORMAL) m_mode = kFollow;
    if (s == JIKI_FRAMEOUT) SetAcc(AXIS_X, 0.2f);
    if (m_mode == kFollow) {
        if (!Move_Normal(ms, step)) {
            PrintError("CGCmpIruka::Move : Move_Normal() でエラーが発生しました。\n");
            return 0;
        }
    } else if (m_mode == kCollect) {
        if (!Move_Collect(ms, step)) {
            PrintError("CGCmpIruka::Move : Move_Collect() でエラーが発生しました。\n");
            return 0;
        }
    } else if (!Move_Set(ms, step)) {
        PrintError("CGCmpIruka::Move : Move_Set() でエラーが発生しました。\n");
        return 0;
    }
    // Anger bombs and the laser run in every mode, after the mode's own movement.
    if (!AppearShot_AngryBomb()) {
        PrintError("CGCmpIruka::Move : 怒りボム出現処理に失敗しました。\n");
        return 0;
    }
    if (!MoveLaser()) {
        PrintError("CGCmpIruka::Move : レーザーの処理でエラーが発生しました。\n");
        return 0;
    }
    // The timer stops at -1 instead of running further negative, and clears the object at the same
    // time.
    if (--m_speechTimer < 0) {
        m_speechTimer = -1;
        m_speechObject = -1;
    }
    // Unlike the steps above, the result of the physics step is not checked here.
    CalculateNextState(step);
    CountUpFrame();
    return 1;
}

int CGCmpIruka::Move_Normal(uint32_t, float)
{
    const int forced = Forced();
    CGComponent* ship = Ship();
    if (ship) {
        // The follow target is 64 left of the ship and 32 below it (input adds +Y for up), with
        // the ship's Z and rotations.
        SetTargets(ship->GetPos(AXIS_X) - 64.0f, ship->GetPos(AXIS_Y) - 32.0f, ship->GetPos(AXIS_Z),
                   ship->GetPos(AXIS_RX), ship->GetPos(AXIS_RY), ship->GetPos(AXIS_RZ));
        // The dolphin chases at double speed, 6 instead of 3, while the ship is in its miss state.
        const float speed = ShipState() == JIKI_MISS ? 6.0f : 3.0f;
        PosTo(AXIS_X, m_targets[AXIS_X], speed);
        PosTo(AXIS_Y, m_targets[AXIS_Y], speed);
    }
    // Kept as it has always swayed: the pull back never quite undoes the push.
    if (m_sway == 60) SetAcc(AXIS_X, kSway);
    // SetAcc sets rather than adds: +kSway at 60, then -kSway at 120, and the counter restarts.
    if (++m_sway >= 120) {
        SetAcc(AXIS_X, -kSway);
        m_sway = 0;
    }
    if (!AppearShot_Normal()) {
        PrintError("CGCmpIruka::Move_Normal : AppearShot_Normal()がエラーを返しました。\n");
        return 0;
    }
    // Anger decays by IRUKA_ANGRY_REDUCE on every follow frame, and AddAnger floors it at 0.
    if (!AddAnger(-GameRules.IRUKA_ANGRY_REDUCE)) {
        PrintError("CGCmpIruka::Move_Normal : 怒り回復に失敗しました。\n");
        return 0;
    }
    // Pushing button 2 places the dolphin only when the position is not forced and a ship exists.
    // A Place failure is reported only in that case.
    if (g_DIControl.GetButtonPush(2) && forced == 0 && ship && !Place(ship)) {
        PrintError("CGCmpIruka::Move_Normal : イルカの配置に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpIruka::Place(CGComponent* ship)
{
    if (!ship) return 0;
    // Current motion is cleared before the dolphin flies to its new target.
    StopMove();
    DICONTROL& in = g_DIControl;
    int32_t mode;
    // Reads the stick as a numeric keypad. Neutral gives 6 (right), and up with left gives 7.
    if (in.IsUp()) {
        mode = in.IsLeft() ? 7 : in.IsRight() ? 9 : 8;
    } else if (in.IsDown()) {
        mode = in.IsLeft() ? 1 : in.IsRight() ? 3 : 2;
    } else {
        mode = in.IsLeft() ? 4 : 6;
    }
    m_mode = mode;
    const float pi = Pi();
    float d = 0.0f;
    switch (mode) {
    case 1: d = -3.0f * pi / 4.0f; break;
    case 2: d = -pi / 2.0f; break;
    case 3: d = -pi / 4.0f; break;
    case 4: d = pi; break;
    case 7: d = 3.0f * pi / 4.0f; break;
    case 8: d = pi / 2.0f; break;
    case 9: d = pi / 4.0f; break;
    default: d = 0.0f; break;
    }
    // The target is 150 units from the ship at angle d. For mode 9, d = pi/4 puts it at ship +
    // (106.07, 106.07).
    m_targets[AXIS_X] = ship->GetPos(AXIS_X) + 150.0f * std::cos(d);
    m_targets[AXIS_Y] = ship->GetPos(AXIS_Y) + 150.0f * std::sin(d);
    return 1;
}

int CGCmpIruka::Move_Set(uint32_t, float)
{
    // The target was fixed by Place and is not refreshed, so the dolphin holds its spot while the
    // ship moves. It covers up to 32 per call.
    PosTo(AXIS_X, m_targets[AXIS_X], 32.0f);
    PosTo(AXIS_Y, m_targets[AXIS_Y], 32.0f);
    if (!AppearShot_Set()) {
        PrintError("CGCmpIruka::Move_Set : AppearShot_Set() がエラーを返しました。\n");
        return 0;
    }
    // Pushing button 2 again, when not forced, starts the recall.
    if (g_DIControl.GetButtonPush(2) && Forced() == 0) m_mode = kCollect;
    return 1;
}

int CGCmpIruka::Move_Collect(uint32_t, float)
{
    CGComponent* ship = Ship();
    // Move forces follow unless ShipState is normal, so this branch is reached only with a ship
    // present.
    if (!ship) {
        PrintError("CGCmpIruka::Move_Collect : 自機を取得できませんでした。\n");
        return 0;
    }
    m_targets[AXIS_X] = ship->GetPos(AXIS_X);
    m_targets[AXIS_Y] = ship->GetPos(AXIS_Y);
    int32_t ax = 0, ay = 0;
    PosTo(AXIS_X, m_targets[AXIS_X], 32.0f, &ax);
    PosTo(AXIS_Y, m_targets[AXIS_Y], 32.0f, &ay);
    // The dolphin returns to follow only when both axes report arrival in the same call.
    if (ax && ay) m_mode = kFollow;
    return 1;
}

// ---- shots, anger and laser ----

int CGCmpIruka::Fire(float x, float y, float rz, float vx, float vy)
{
    auto* shot = new (std::nothrow) CGCmpShot();
    if (!shot || !shot->Initialize()) {
        delete shot;
        return 0;
    }
    // A failed stage request returns 0 before the shot is placed or powered.
    if (!RequestOrDelete(GetStage(), MOVE_JIKISHOT, shot, -1, 0, 0)) return 0;
    // The shot takes the dolphin's Z, RX and RY; the caller's rz gives its heading.
    shot->SetPos(x, y, GetPos(AXIS_Z), GetPos(AXIS_RX), GetPos(AXIS_RY), rz);
    shot->SetVel(vx, vy, 0.0f);
    // The dolphin does not absorb its own shots.
    shot->SetHitFlag(1);
    shot->SetPower(GameRules.IRUKA_SHOT_POWER);
    return 1;
}

int CGCmpIruka::AppearShot_Normal()
{
    // The cooldown counts down on every call. The dolphin fires only at 0 with button 0 held and
    // the position not forced, and firing resets it to 6. So a held button fires every 6th frame.
    if (m_cooldown > 0) --m_cooldown;
    if (m_cooldown != 0 || !g_DIControl.GetButtonHold(0) || Forced() != 0) return 1;
    const float x = GetPos(AXIS_X) + 24.0f, y = GetPos(AXIS_Y), rz = GetPos(AXIS_RZ);
    // Three shots at y-24, y and y+24, moving right at 16. The results are ANDed so that all three
    // are tried and any failure gives 0.
    int ok = Fire(x, y, rz, 16.0f, 0.0f);
    ok &= Fire(x, y - 24.0f, rz, 16.0f, 0.0f);
    ok &= Fire(x, y + 24.0f, rz, 16.0f, 0.0f);
    m_cooldown = 6;
    return ok;
}

int CGCmpIruka::AppearShot_Set()
{
    if (m_cooldown > 0) --m_cooldown;
    if (m_cooldown != 0 || !g_DIControl.GetButtonHold(0) || Forced() != 0) return 1;
    // f mirrors the offset and speed when facing left, and rz turns to pi. The last two of the
    // five shots spread by ±5 in Y; the cooldown of 4 fires faster than following.
    const float f = FacesRight() ? 1.0f : -1.0f;
    const float x = GetPos(AXIS_X) + 24.0f * f, y = GetPos(AXIS_Y);
    const float rz = FacesRight() ? 0.0f : Pi();
    int ok = Fire(x, y, rz, 16.0f * f, 0.0f);
    ok &= Fire(x, y - 24.0f, rz, 16.0f * f, 0.0f);
    ok &= Fire(x, y + 24.0f, rz, 16.0f * f, 0.0f);
    ok &= Fire(x, y + 24.0f, rz, 16.0f * f, 5.0f);
    ok &= Fire(x, y - 24.0f, rz, 16.0f * f, -5.0f);
    m_cooldown = 4;
    return ok;
}

int CGCmpIruka::AppearShot_Counter()
{
    const float pi = Pi();
    // A fan of five shots from -2pi/5 to +2pi/5 in steps of pi/5 (−72° to 72°) around the facing,
    // each spawned 24 out along its angle. A failure stops the loop, so the remaining shots are
    // not fired.
    const float b = -2.0f * pi / 5.0f + (FacesRight() ? 0.0f : pi);
    for (int32_t i = 0; i < 5; ++i) {
        const float a = b + static_cast<float>(i) * pi / 5.0f;
        if (!Fire(GetPos(AXIS_X) + 24.0f * std::cos(a), GetPos(AXIS_Y) + 24.0f * std::sin(a), a,
                  16.0f * std::cos(a), 16.0f * std::sin(a)))
            return 0;
    }
    return 1;
}

int CGCmpIruka::AppearShot_AngryBomb()
{
    // Anger is reset to 0 before spawning, so the ring fires once per full gauge.
    if (m_anger < GameRules.IRUKA_ANGRY_MAX) return 1;
    m_anger = 0;
    const float pi = Pi();
    for (int32_t i = 0; i < 8; ++i) {
        auto* bomb = new (std::nothrow) CGCmpIkariBomb();
        if (bomb && !bomb->Initialize()) {
            delete bomb;
            bomb = nullptr;
        }
        if (!bomb || !RequestOrDelete(GetStage(), MOVE_SUBSHOT, bomb, GetMoveCategory(), 0, 0)) {
            PrintError("CGCmpIruka::AppearShot_AngryBomb : 怒りボム出現に失敗\n");
            return 0;
        }
        if (!bomb->SetPos(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), GetPos(AXIS_RX), GetPos(AXIS_RY),
                          GetPos(AXIS_RZ))) {
            PrintError("CGCmpIruka::AppearShot_AngryBomb : 怒りボムを出現させられませんでした。\n");
            return 0;
        }
        // Eight bombs at 45° steps and speed 8. For example, i = 2 gives a = pi/2 and a velocity
        // of (0, 8).
        const float a = 2.0f * pi * static_cast<float>(i) / 8.0f;
        bomb->SetVel(8.0f * std::cos(a), 8.0f * std::sin(a), 0.0f);
        bomb->SetEnableDamaging(0);
        bomb->SetPower(GameRules.IKARI_BOMB_POWER);
    }
    PlayActorSound(StageCommonResources.wavHitomiBomb);
    ShowSpeech(StageCommonResources.objSBUga);
    return 1;
}

int CGCmpIruka::MoveLaser()
{
    if (!m_laserActive) return 1;
    // X before Y.
    m_jitterX = (MzRand() & 15) - 8;
    m_jitterY = (MzRand() & 15) - 8;
    CGTarvoState* state = CGTarvoState::GetInstance();
    const int32_t flow = state ? state->GetFlow() : 0;
    // The width grows by 0.1 per frame up to 1 while flow remains, then shrinks. The laser turns
    // off only when flow is 0 and the width is back at 0, so it fades. From 0.3: 0.2, 0.1, then
    // 0.0.
    m_laserWidth = StepLaserWidth(m_laserWidth, flow);
    if (flow == 0 && m_laserWidth == 0.0f) m_laserActive = 0;
    return 1;
}

// ---- items ----

int CGCmpIruka::ExecComSet(CGComSet* set)
{
    if (!set) {
        // The log names the ship, as it always has.
        PrintError("CGCmpJikiHitomi::ExecComSet : ComSet に NULL が指定されました。\n");
        return 0;
    }
    // Item requests go to the ship; every other code goes to the base.
    if (set->GetCode() == ComSet_RequestSendEValueA) return ExecComSet_RequestSnedEValueA(set) ? 1 : 0;
    return CGCmpScript::ExecComSet(set) ? 1 : 0;
}

int CGCmpIruka::ExecComSet_RequestSnedEValueA(CGComSet* set)
{
    auto* ship = dynamic_cast<CGCmpJikiHitomi*>(Ship());
    // Without a Hitomi ship the request is taken as handled and nothing is forwarded.
    if (!ship) return 1;
    if (!ship->OnGetItemBridge(set)) {
        PrintError("CGCmpJikiHitomi::ExecComSet_RequestSnedEValueA : OnGetItemBridge() に失敗しました。\n");
        return 0;
    }
    return 1;
}

// ---- drawing ----

int CGCmpIruka::DrawQueue()
{
    return GetStage() ? GetStage()->RegistDrawQueue(kLayer, this) : 0;
}

int CGCmpIruka::Draw(uint32_t, float, int32_t layer)
{
    if (layer != kLayer) return 1;
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    static const int32_t kPattern[4] = {0, 1, 2, 1};
    // Each pose is held for 4 frames in a 16-frame cycle of 0, 1, 2, 1. For example, frame 9 gives
    // index 2, which is pose 2.
    const int32_t p = kPattern[(GetFrame() / 4) % 4];
    const _StageCommonResources& r = StageCommonResources;
    int32_t object = Series(r.objIruka, p);
    // When placed and angry, the sprite alternates between the angry and set sprites on even and
    // odd frames.
    if (IsSet()) object = IsAngry() && GetFrame() % 2 == 0 ? Series(r.objIruka_Angry, p) : Series(r.objIruka_Set, p);
    const float x = GetPos(AXIS_X), y = GetPos(AXIS_Y), z = GetPos(AXIS_Z);
    {
        // Mirrored in X facing left: with culling the mirrored faces would vanish.
        ZBufferOff noDepth(dg);
        CullOff noCull(dg);
        ActorDrawObject(dg, object, x, y, z, GetPos(AXIS_RX), GetPos(AXIS_RY), GetPos(AXIS_RZ), 255,
                        FacesRight() ? 1.0f : -1.0f, 1.0f, 1.0f, 1.0f);
    }
    DrawLaser();
    // The speech sits at +20, +20 from the dolphin, unrotated.
    if (m_speechTimer >= 0)
        ActorDrawObject(dg, m_speechObject, x + 20.0f, y + 20.0f, z, 0.0f, 0.0f, 0.0f, 255, 1.0f, 1.0f, 1.0f, 1.0f);
    return 1;
}

int CGCmpIruka::DrawLaser()
{
    if (!m_laserActive) return 1;
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 0;
    CullOff cull(dg);
    AlphaModeSet additive(dg, 2);
    const float f = FacesRight() ? 1.0f : -1.0f;
    // The laser starts 20 ahead when facing right and 40 behind when facing left, plus jitter. f
    // mirrors it, and m_laserWidth is passed as the second scale.
    const float x = GetPos(AXIS_X) + static_cast<float>(m_jitterX) + (FacesRight() ? 20.0f : -40.0f);
    return ActorDrawObject(dg, StageCommonResources.objLaser, x, GetPos(AXIS_Y) + static_cast<float>(m_jitterY),
                           GetPos(AXIS_Z), 0.0f, 0.0f, 0.0f, 255, f, m_laserWidth, 1.0f, 1.0f);
}
