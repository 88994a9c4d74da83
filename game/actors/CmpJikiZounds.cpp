/*
 * Runs Zounds' ship. Initialize gives it a hit box, its flight and gun movers and its drawer. Each
 * frame MoveNormal reads the buttons, fills the flow gauge, throws a mine and steers every option
 * into the current formation before running the script move. Options are the component's slaves:
 * AddOption adds them when the flow overflows or a stage resumes, and RemoveOption takes them from
 * the end. Damage lowers m_shield; at zero m_gameOver is set, which shuts out flow, items, mine
 * throws and further damage. Stage clear stores the option count in the game state, and
 * ResumePreviousStageState rebuilds that many options.
 */
#include "game/actors/CmpJikiZounds.h"

#include <cmath>
#include <new>

#include "base/LogFile.h"
#include "base/Utils.h"
#include "game/actors/ActorKit.h"
#include "game/actors/CmpOption.h"
#include "game/actors/CmpOptionMine.h"
#include "game/actors/CmpOptionPulse.h"
#include "game/actors/MovJikiZounds.h"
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

constexpr int32_t kOptionMax = 4;
constexpr float kMineThrow = 165.0f;

float Pi() { return static_cast<float>(GetPI()); }

}  // namespace

CGCmpJikiZounds::CGCmpJikiZounds()
{
    CGCmpJikiZounds::InitMembers();
}

CGCmpJikiZounds::~CGCmpJikiZounds() = default;

int CGCmpJikiZounds::Defaults()
{
    m_frameCounter = 0;
    m_gameOver = 0;
    m_optionType = ZOUNDS_OPTION_C;
    return 1;
}

int CGCmpJikiZounds::InitMembers()
{
    Defaults();
    // Shield and power start at their rule maxima. A failed shield set skips the power set and
    // reports 0.
    if (!SetShield(GameRules.ZOUNDS_SHIELD_MAX)) return 0;
    return SetPower(GameRules.ZOUNDS_BODY_POWER);
}

int CGCmpJikiZounds::ReleaseMembers()
{
    // The base release result is kept and returned after the fields are reset to their defaults.
    const int ok = CGComponent::ReleaseMembers();
    Defaults();
    return ok;
}

int CGCmpJikiZounds::Initialize()
{
    // The base initialisers are not run: a new ship already has their state.
    SetPos(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    if (!SetShield(GameRules.ZOUNDS_SHIELD_MAX)) return 0;
    Defaults();
    if (!SetHitBox(this, -20.0f, -10.0f, -10.0f, 20.0f, 10.0f, 10.0f)) return 0;
    auto* flight = new (std::nothrow) CGMovJikiZounds();
    // A mover that AddMover refuses with a negative index is deleted here. A failed allocation is
    // skipped, so the ship can start without that mover.
    if (flight && AddMover(flight) < 0) delete flight;
    auto* gun = new (std::nothrow) CGMovShotTrrigerZounds();
    if (gun && AddMover(gun) < 0) delete gun;
    return AttachObjectDrawer(this, StageCommonResources.objJiki_zounds);
}

// ---- options ----

CGCmpOption* CGCmpJikiZounds::GetOption(int32_t i) const
{
    // Returns null when slave i is missing or is not an option.
    return dynamic_cast<CGCmpOption*>(GetSlave(i));
}

int CGCmpJikiZounds::AddOption()
{
    // Already at four options counts as success, so callers that loop AddOption do not fail at the
    // cap.
    if (GetOptionCount() >= kOptionMax) return 1;
    auto* option = new (std::nothrow) CGCmpOption();
    if (!option || !option->Initialize()) {
        delete option;
        return 0;
    }
    // The new option starts on the ship's full pose, so its first formation move begins from the
    // ship.
    option->SetPos(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z), GetPos(AXIS_RX), GetPos(AXIS_RY), GetPos(AXIS_RZ));
    if (AddSlave(option, 0) < 0) {
        delete option;
        return 0;
    }
    // One move with step 1 before the option's first regular frame. A failure here reports 0 with
    // the option already a slave.
    if (!option->Move(0, 1.0f)) return 0;
    if (CGStage* stage = GetStage()) {
        auto* pulse = new (std::nothrow) CGCmpOptionPulse();
        if (pulse && pulse->Initialize()) {
            pulse->SetPos(GetPos(AXIS_X), GetPos(AXIS_Y), GetPos(AXIS_Z));
            // The pulse effect marks the new option at the ship's position; RequestOrDelete
            // disposes of it if the stage refuses it.
            RequestOrDelete(stage, MOVE_EFFECT, pulse, -1, 0, 0);
        } else {
            delete pulse;
        }
    }
    return 1;
}

int CGCmpJikiZounds::RemoveOption()
{
    const int32_t n = GetOptionCount();
    if (n == 0) return 1;
    // Removes the last slave, which is also the one ThrowMine turns into a mine.
    if (!RemoveSlave(n - 1)) {
        PrintError("CGCmpJikiZounds::RemoveOption : オプションの削除に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpJikiZounds::ChangeOptionType()
{
    // Cycles C (0), SIDE (1), BACK (2), then back to C.
    m_optionType = (m_optionType + 1) % 3;
    return 1;
}

int CGCmpJikiZounds::Formation(int32_t i, const char* className, float x, float y, float rz)
{
    // Each formation clamps i only to index its own tables; this check still rejects a bad i, with
    // the caller's name in the log.
    if (i < 0 || i >= kOptionMax) {
        PrintError("%s : 不正なオプションインデックスが指定されました。\n", className);
        return 0;
    }
    CGCmpOption* option = GetOption(i);
    if (!option) {
        PrintError("%s : オプションのコンポーネントが取得できませんでした。\n", className);
        return 0;
    }
    option->SetTarget(AXIS_X, x);
    option->SetTarget(AXIS_Y, y);
    option->SetTarget(AXIS_Z, GetPos(AXIS_Z));
    option->SetTarget(AXIS_RZ, rz);
    // RX gains 0.05 on every call, so every option spins about X by that much per frame of
    // MoveNormal.
    option->AddTarget(AXIS_RX, 0.05f);
    return 1;
}

namespace {
// Options 0 and 1 take the inner rows at ±30; options 2 and 3 take the outer rows at ±60.
const float kRowY[4] = {-30.0f, 30.0f, -60.0f, 60.0f};
}  // namespace

int CGCmpJikiZounds::SetOptionTypeC(int32_t i)
{
    static const float rz[4] = {0.25f, -0.25f, 0.2f, -0.2f};
    const int32_t k = i >= 0 && i < kOptionMax ? i : 0;
    // Trails 40 behind on X. For example, option 2 targets X-40, Y-60 with Rz 0.2.
    return Formation(i, "CGCmpJikiZounds::SetOptionTypeC", GetPos(AXIS_X) - 40.0f, GetPos(AXIS_Y) + kRowY[k], rz[k]);
}

int CGCmpJikiZounds::SetOptionTypeSIDE(int32_t i)
{
    const float pi = Pi();
    // The angles are ±0.55pi for options 0 and 1 and ±0.45pi for options 2 and 3. For option 0 on
    // the radius-35 ring, cos ≈ -0.156 and sin ≈ 0.988, giving about X-5.5, Y+34.6, with Rz equal
    // to the angle.
    const float a[4] = {3.0f * pi / 4.0f - pi / 5.0f, pi / 5.0f - 3.0f * pi / 4.0f, pi / 4.0f + pi / 5.0f,
                        -pi / 4.0f - pi / 5.0f};
    const float ak = a[i >= 0 && i < kOptionMax ? i : 0];
    return Formation(i, "CGCmpJikiZounds::SetOptionTypeSIDE", GetPos(AXIS_X) + 35.0f * std::cos(ak),
                     GetPos(AXIS_Y) + 35.0f * std::sin(ak), ak);
}

int CGCmpJikiZounds::SetOptionTypeBack(int32_t i)
{
    const float pi = Pi();
    // Options sit 20 ahead on X, on the same rows as C, turned to about pi so that they face the
    // other way.
    const float rz[4] = {pi - 0.2f, pi + 0.2f, pi - 0.15f, pi + 0.15f};
    const int32_t k = i >= 0 && i < kOptionMax ? i : 0;
    // Its log lines are the C formation's.
    return Formation(i, "CGCmpJikiZounds::SetOptionTypeC", GetPos(AXIS_X) + 20.0f, GetPos(AXIS_Y) + kRowY[k], rz[k]);
}

int CGCmpJikiZounds::ThrowMine(uint32_t)
{
    const int32_t n = GetOptionCount();
    // The last option is the one thrown, and it is also the one RemoveOption removes below.
    CGComponent* last = n > 0 ? GetSlave(n - 1) : nullptr;
    if (last && !m_gameOver) {
        auto* mine = new (std::nothrow) CGCmpOptionMine();
        // TakeOver hands the last option's state to the mine; a mine that cannot be set up is
        // discarded.
        if (mine && (!mine->Initialize() || !mine->TakeOver(this, last))) {
            delete mine;
            mine = nullptr;
        }
        // A refused request deletes the mine.
        if (mine && RequestOrDelete(GetStage(), MOVE_JIKISHOT, mine, -1, 0, 0)) {
            DICONTROL& in = g_DIControl;
            const bool any = in.IsRight() || in.IsLeft() || in.IsUp() || in.IsDown();
            // With no direction held, or with right held, the throw is +165 on X. Each held
            // direction adds its own offset, so up and right together give +165 on both X and Y.
            if (in.IsRight() || !any) mine->AddTarget(AXIS_X, kMineThrow);
            if (in.IsLeft()) mine->AddTarget(AXIS_X, -kMineThrow);
            if (in.IsUp()) mine->AddTarget(AXIS_Y, kMineThrow);
            if (in.IsDown()) mine->AddTarget(AXIS_Y, -kMineThrow);
        }
    }
    // Going down, the throw is ignored altogether.
    return m_gameOver ? 1 : RemoveOption();
}

// ---- the frame ----

int CGCmpJikiZounds::MoveNormal(uint32_t ms, float step, int32_t forced)
{
    PrintDebug("CGCmpJikiZounds::Move : OptionType=%d , SlaveCount = %d\n", m_optionType, GetOptionCount());
    DICONTROL& in = g_DIControl;
    // A nonzero forced value ignores every button this frame. A push of button 0 only feeds the
    // flow gauge.
    if (in.GetButtonPush(0) && forced == 0 && !IncreaseImaginationFlow(GameRules.ZOUNDS_SELF_FLOW)) {
        PrintError("CGCmpJikiZounds::MoveNormal : IncreaseImaginationFlow() がエラーを返しました。\n");
        return 0;
    }
    if (in.GetButtonPush(1) && forced == 0) {
        ChangeOptionType();
        if (!IncreaseImaginationFlow(GameRules.ZOUNDS_SELF_FLOW)) {
            PrintError("CGCmpJikiZounds::MoveNormal : IncreaseImaginationFlow() がエラーを返しました。\n");
            return 0;
        }
    }
    if (in.GetButtonPush(2) && forced == 0) ThrowMine(ms);

    // The count is capped at four, so extra slaves are not steered.
    const int32_t n = GetOptionCount() < kOptionMax ? GetOptionCount() : kOptionMax;
    for (int32_t i = 0; i < n; ++i) {
        int ok = 0;
        switch (m_optionType) {
        case ZOUNDS_OPTION_C:
            ok = SetOptionTypeC(i);
            break;
        case ZOUNDS_OPTION_SIDE:
            ok = SetOptionTypeSIDE(i);
            break;
        case ZOUNDS_OPTION_BACK:
            ok = SetOptionTypeBack(i);
            break;
        default:
            break;
        }
        // Any option that cannot be steered ends the frame before the script move runs.
        if (!ok) return 0;
    }
    if (!CGCmpScript::Move(ms, step)) return 0;

    // Below 30% of the shield maximum, for example shield 29 with a maximum of 100, smoke trails
    // 16 behind every even frame and a warning appears every 32 frames.
    if (static_cast<float>(m_shield) < 0.3f * static_cast<float>(GameRules.ZOUNDS_SHIELD_MAX)) {
        if (GetFrame() % 2 == 0)
            AppearTrailSmoke(ms, GetPos(AXIS_X) - 16.0f, "CGCmpJikiZounds::MoveNormal : ロックＥＳＰの出現に失敗しました。\n");
        if (GetFrame() % 32 == 0) AppearShieldWarning(ms, 32);
    }
    ++m_frameCounter;
    return 1;
}

int CGCmpJikiZounds::MoveStageClear(uint32_t, float step)
{
    SetEnableAttacking(0);
    SetEnableDamaging(0);
    // The option count is kept for the next stage, where ResumePreviousStageState rebuilds that
    // many options.
    KeepForNextStage(GetOptionCount());
    return MoveStageClearTurn(step, nullptr);
}

int CGCmpJikiZounds::MoveFrameOut(uint32_t, float step)
{
    // Four calls remove every option, since RemoveOption on an empty list still succeeds.
    for (int32_t i = 0; i < kOptionMax; ++i) RemoveOption();
    return MoveFrameOutCommon(step);
}

int CGCmpJikiZounds::MoveMiss(uint32_t, float step)
{
    if (MoveMissCommon(step)) {
        // Once the common miss step reports nonzero, the stored count becomes four, so a later
        // resume brings all four options back.
        if (CGTarvoState* state = CGTarvoState::GetInstance()) state->SetOptionCount(kOptionMax);
    }
    return 1;
}

int CGCmpJikiZounds::UpdateEffect(uint32_t, float)
{
    return 1;
}

int CGCmpJikiZounds::AppearExplosion()
{
    return AppearExplosionParts(-1);
}

int CGCmpJikiZounds::ResumePreviousStageState()
{
    CGTarvoState* state = ResumeShield("CGCmpJikiZounds");
    if (!state) return 0;
    // If the ship already flies more options than were stored, the difference is negative and none
    // are added.
    const int32_t more = state->GetOptionCount() - GetOptionCount();
    for (int32_t i = 0; i < more; ++i) {
        if (!AddOption()) {
            PrintError("CGCmpJikiZounds::ResumePreviousStageState : オプション追加に失敗しました\n");
            return 0;
        }
    }
    return 1;
}

// ---- damage and items ----

int CGCmpJikiZounds::ExecComSet(CGComSet* set)
{
    // The item handler is cast to a base-class member pointer so that RouteComSet can call this
    // class's override.
    return RouteComSet(set, "CGCmpJikiZounds",
                       static_cast<int (CGCmpJiki::*)(CGComSet*)>(&CGCmpJikiZounds::ExecComSet_RequestSendEValueA));
}

int CGCmpJikiZounds::ExecComSet_Damage(CGComSet* set)
{
    // Damage is ignored once the ship is going down or when damaging is anything other than
    // exactly 1.
    if (m_gameOver || GetEnableDamaging() != 1) return 1;
    const float product = static_cast<float>(set->GetLong(0)->Evaluate()) * GameRules.ZOUNDS_DAMAGE_RATIO;
    // The scaled damage is truncated. For example, 7 × 0.5 = 3.5 becomes 3, and anything below 1
    // leaves the shield untouched.
    const int32_t d = static_cast<int32_t>(product);
    if (d > 0) {
        m_shield = d >= m_shield ? 0 : m_shield - d;
        m_damaged = 1;
        SetHitFlag(1);
    }
    if (m_shield <= 0) {
        m_gameOver = 1;
        // Options are removed until none remain. The break stops the loop if a removal fails, so
        // it cannot spin forever.
        while (GetOptionCount() > 0)
            if (!RemoveOption()) break;
    }
    return 1;
}

int CGCmpJikiZounds::IncreaseImaginationFlow(int32_t n)
{
    if (n < 0) {
        PrintError("CGCmpJikiZounds::IncreaseImaginationFlow : 指定された lFlow（%d） が不正です。\n", n);
        return 0;
    }
    // Going down, nothing fills: no option, no points for a ship that is gone.
    if (m_gameOver || GetOptionCount() >= kOptionMax) return 1;
    int32_t full = 0;
    // The log names another class, as the game's own lines do.
    if (!AddFlow(n, &full, "CGCmpJikiSayuki::IncreaseImaginationFlow : フローレベル設定に失敗しました。\n")) return 0;
    // AddFlow reports through full whether the gauge overflowed; only then is an option added.
    if (full && !OverImaginationFlow()) {
        PrintError("CGCmpJikiSayuki::IncreaseImaginationFlow : フロー超過処理で失敗が返りました。\n");
        return 0;
    }
    return 1;
}

int CGCmpJikiZounds::OverImaginationFlow()
{
    if (GetOptionCount() >= kOptionMax) return 1;
    if (!AddOption()) {
        PrintError("CGCmpJikiZounds::OverImaginationFlow : オプションの追加に失敗しました。\n");
        return 0;
    }
    CGTarvoState* state = CGTarvoState::GetInstance();
    // An overflow scores 10000 and empties the flow gauge.
    state->AddScore(10000);
    state->SetFlow(0);
    AnnounceFlow(2);
    return 1;
}

int CGCmpJikiZounds::ExecComSet_RequestSendEValueA(CGComSet*)
{
    if (m_gameOver) return 1;
    if (!IncreaseImaginationFlow(GameRules.ZOUNDS_ITEM_FLOW)) {
        PrintError("CGCmpJikiZounds::ExecComSet_RequestSendEValueA : IncreaseImaginationFlow()がエラーを返しました。\n");
        return 0;
    }
    // The sum is taken in 64 bits so that it cannot overflow before the clamp. For example, with a
    // maximum of 100, 90 + 20 becomes 100.
    int64_t shield = static_cast<int64_t>(m_shield) + GameRules.ZOUNDS_ITEM_RECOVER;
    if (shield > GameRules.ZOUNDS_SHIELD_MAX) shield = GameRules.ZOUNDS_SHIELD_MAX;
    if (!SetShield(static_cast<int32_t>(shield))) {
        PrintError("CGCmpJikiSayuki::ExecComSet_RequestSendEValueA : シールド量の設定に失敗しました。\n");
        return 0;
    }
    PlayActorSound(StageCommonResources.wavItemGet);
    return 1;
}

// ---- drawing ----

int CGCmpJikiZounds::DrawQueue()
{
    CGStage* stage = GetStage();
    if (!stage) return 0;
    stage->RegistDrawQueue(LAYER_3DOBJECT, this);
    // The ship is queued on two layers, the model and its flames, plus the debug layer when
    // debugging is on.
    stage->RegistDrawQueue(LAYER_ALPHAEFFECT, this);
    if (GetDebugInfo() || GetDebugDrawing()) stage->RegistDrawQueue(LAYER_DEBUG, this);
    return 1;
}

int CGCmpJikiZounds::Draw(uint32_t ms, float step, int32_t layer)
{
    if (layer == LAYER_3DOBJECT) return CGCmpScript::Draw(ms, step, layer);
    if (layer == LAYER_DEBUG) return DrawHitAreaModels();
    if (layer != LAYER_ALPHAEFFECT) return 1;
    CDGControl* dg = GetSceneDGControl();
    if (!dg) return 1;
    // The flame offsets of ±12 turn in the Y-Z plane with -RX, so both flames follow the ship's
    // roll.
    const float c = 12.0f * std::cos(-GetPos(AXIS_RX));
    const float s = 12.0f * std::sin(-GetPos(AXIS_RX));
    const float x = GetPos(AXIS_X) - 24.0f, y = GetPos(AXIS_Y), z = GetPos(AXIS_Z);
    // The X scale cycles 1.0, 1.1, 1.2 with the frame counter, which makes the flames flicker.
    const float sx = 1.0f + static_cast<float>(m_frameCounter % 3) / 10.0f;
    const int32_t boost = StageCommonResources.objBoost00;
    ActorDrawObject(dg, boost, x, y + c, z - s, 0.0f, 0.0f, 0.0f, 255, sx, 1.0f, 1.0f, 1.0f);
    ActorDrawObject(dg, boost, x, y - c, z + s, 0.0f, 0.0f, 0.0f, 255, sx, 1.0f, 1.0f, 1.0f);
    return 1;
}
