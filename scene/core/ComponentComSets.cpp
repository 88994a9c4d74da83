// The component's command sets and kinematics: the dispatch by code, each
// code's handler, and the kinematic operations forwarded to the coordinate
// that most handlers end in (in one file, so the handlers take them inline).
#include "scene/core/Component.h"

#include <new>

#include "base/LogFile.h"
#include "media/av/SoundUnit.h"
#include "scene/core/Categories.h"
#include "scene/core/HitAreaModel.h"
#include "scene/core/Replicator.h"
#include "scene/core/ReqSheet.h"
#include "scene/script/ComSet.h"

int CGComponent::CheckComSet(const CGComSet* set, const char* className)
{
    // set must be non-null; ExecComSet checks that before calling.
    if (set->HasLayout()) return 1;
    PrintError("%s::ExecComSet : コード %d のパラメータが不足しています。\n", className, set->GetCode());
    return 0;
}

int CGComponent::ExecComSet(CGComSet* set)
{
    if (!set) {
        PrintError("CGComponent::ExecComSet : ComSet に NULL が指定されました。\n");
        return 0;
    }
    // The layout check runs once here, so the handlers below read parameters by index without
    // checking them again.
    if (!CheckComSet(set, "CGComponent")) return 0;
    int r = 1;
    switch (set->GetCode()) {
    case ComSet_SetExist: r = ExecComSet_SetExist(set); break;
    case ComSet_StopMove: r = ExecComSet_StopMove(set); break;
    case ComSet_SetPos: r = ExecComSet_SetPos(set); break;
    case ComSet_SetAlpha: r = ExecComSet_SetAlpha(set); break;
    case ComSet_AddPos: r = ExecComSet_AddPos(set); break;
    case ComSet_AddAlpha: r = ExecComSet_AddAlpha(set); break;
    case ComSet_SetVel: r = ExecComSet_SetVel(set); break;
    case ComSet_AddVel: r = ExecComSet_AddVel(set); break;
    case ComSet_AddAlphaVel: r = ExecComSet_AddAlphaVel(set); break;
    case ComSet_SetAcc: r = ExecComSet_SetAcc(set); break;
    case ComSet_SetAlphaAcc: r = ExecComSet_SetAlphaAcc(set); break;
    case ComSet_AddAcc: r = ExecComSet_AddAcc(set); break;
    case ComSet_AddAlphaAcc: r = ExecComSet_AddAlphaAcc(set); break;
    case ComSet_SetCoordType: r = ExecComSet_SetCoordType(set); break;
    case ComSet_ReplicatorEnemy: r = ExecComSet_ReplicatorEnemy(set); break;
    case ComSet_ReplicatorEneShot: r = ExecComSet_ReplicatorEneShot(set); break;
    case ComSet_ReplicatorComponent: r = ExecComSet_ReplicatorComponent(set); break;
    case ComSet_PosTo: r = ExecComSet_PosTo(set); break;
    case ComSet_PosToByAcc: r = ExecComSet_PosToByAcc(set); break;
    case ComSet_VelTo: r = ExecComSet_VelTo(set); break;
    case ComSet_SetHitArea: r = ExecComSet_SetHitArea(set); break;
    case ComSet_SetHitAreaModel: r = ExecComSet_SetHitAreaModel(set); break;
    case ComSet_EnableDamaging: r = ExecComSet_EnableDamaging(set); break;
    case ComSet_EnableAttacking: r = ExecComSet_EnableAttacking(set); break;
    case ComSet_PlayWav: r = ExecComSet_PlayWav(set); break;
    default: break;  // 13, 25, 26, 28, 29, -1 and unknown codes: nothing at this level
    }
    // Normalises any nonzero handler result to 1.
    return r ? 1 : 0;
}

namespace {

// Handler failure line: "CGComponent::ExecComSet_<name> : <text>".
int Handler(int result, const char* name, const char* text)
{
    // Builds the log line from the handler name and text, and returns the result reduced to 0 or
    // 1.
    if (!result) PrintError("CGComponent::ExecComSet_%s : %s", name, text);
    return result ? 1 : 0;
}

}  // namespace

int CGComponent::ExecComSet_SetExist(CGComSet* set)
{
    // The flag comes from BOOL parameter 0, which is evaluated.
    int32_t exist = set->GetBOOL(0)->Evaluate();
    return Handler(SetExist(exist), "SetExist", "処理に失敗しました。\n");
}

int CGComponent::ExecComSet_StopMove(CGComSet*)
{
    // The set's parameters are ignored; all motion is stopped through the coordinate.
    return Handler(StopMove(), "StopMove", "StopMove() に失敗しました。\n");
}

int CGComponent::ExecComSet_SetPos(CGComSet* set)
{
    // The axis comes from long 0 and the value from float 0; the same pattern holds for AddPos,
    // SetVel, AddVel, SetAcc and AddAcc.
    int32_t axis = set->GetLong(0)->Evaluate();
    float v = set->GetFloat(0)->Evaluate();
    return Handler(SetPos(axis, v), "SetPos", "SetPos に失敗しました。\n");
}

int CGComponent::ExecComSet_SetAlpha(CGComSet* set)
{
    float a = set->GetFloat(0)->Evaluate();
    return Handler(SetAlpha(a), "SetAlpha", "SetAlpha() に失敗しました。\n");
}

int CGComponent::ExecComSet_AddPos(CGComSet* set)
{
    int32_t axis = set->GetLong(0)->Evaluate();
    float v = set->GetFloat(0)->Evaluate();
    return Handler(AddPos(axis, v), "AddPos", "AddPos に失敗しました。\n");
}

int CGComponent::ExecComSet_AddAlpha(CGComSet* set)
{
    float d = set->GetFloat(0)->Evaluate();
    return Handler(AddAlpha(d), "AddAlpha", "AddAlpha に失敗しました。\n");
}

int CGComponent::ExecComSet_SetVel(CGComSet* set)
{
    int32_t axis = set->GetLong(0)->Evaluate();
    float v = set->GetFloat(0)->Evaluate();
    return Handler(SetVel(axis, v), "SetVel", "SetVel に失敗しました。\n");
}

int CGComponent::ExecComSet_AddVel(CGComSet* set)
{
    int32_t axis = set->GetLong(0)->Evaluate();
    float v = set->GetFloat(0)->Evaluate();
    return Handler(AddVel(axis, v), "AddVel", "AddVel に失敗しました。\n");
}

int CGComponent::ExecComSet_AddAlphaVel(CGComSet* set)
{
    float v = set->GetFloat(0)->Evaluate();
    return Handler(AddAlphaVel(v), "AddAlphaVel", "AddAlphaVelに失敗しました。\n");
}

int CGComponent::ExecComSet_SetAcc(CGComSet* set)
{
    int32_t axis = set->GetLong(0)->Evaluate();
    float v = set->GetFloat(0)->Evaluate();
    return Handler(SetAcc(axis, v), "SetAcc", "SetAcc に失敗しました。\n");
}

int CGComponent::ExecComSet_SetAlphaAcc(CGComSet* set)
{
    float a = set->GetFloat(0)->Evaluate();
    return Handler(SetAlphaAcc(a), "SetAlphaAcc", "SetAlphaAcc に失敗しました。\n");
}

int CGComponent::ExecComSet_AddAcc(CGComSet* set)
{
    int32_t axis = set->GetLong(0)->Evaluate();
    float v = set->GetFloat(0)->Evaluate();
    return Handler(AddAcc(axis, v), "AddAcc", "AddAcc に失敗しました。\n");
}

int CGComponent::ExecComSet_AddAlphaAcc(CGComSet* set)
{
    float a = set->GetFloat(0)->Evaluate();
    return Handler(AddAlphaAcc(a), "AddAlphaAcc", "AddAlphaAcc に失敗しました。\n");
}

int CGComponent::ExecComSet_SetCoordType(CGComSet* set)
{
    int32_t type = set->GetLong(0)->Evaluate();
    return Handler(SetCoordType(type), "SetCoordType", "SetCoordType に失敗しました。\n");
}

int CGComponent::ExecComSet_ReplicatorEnemy(CGComSet* set)
{
    return ExecReplicatorCommand(set, "ExecComSet_ReplicatorEnemy");
}

int CGComponent::ExecComSet_ReplicatorEneShot(CGComSet* set)
{
    return ExecReplicatorCommand(set, "ExecComSet_ReplicatorEneShot");
}

int CGComponent::ExecComSet_ReplicatorComponent(CGComSet* set)
{
    return ExecReplicatorCommand(set, "ExecComSet_ReplicatorComponent");
}

int CGComponent::ExecReplicatorCommand(CGComSet* set, const char* handler)
{
    // Returns 1, so the command counts as done even though no replicator is created.
    if (m_replicationOff == 1) return 1;
    int32_t code = set->GetCode();
    // Layout B has the move category as L4; layout A's later longs sit one lower.
    int32_t shift = code == ComSet_ReplicatorComponent ? 1 : 0;

    // The random parameters are drawn in table order: replays depend on it.
    int32_t count = set->GetLong(0)->Evaluate();
    // Count, interval, spawns and aim come from longs 0 to 3 in every layout, while category and
    // sound index are read with GetValue rather than Evaluate; keep each read's kind and place
    // when editing.
    int32_t interval = set->GetLong(1)->Evaluate();
    int32_t spawns = set->GetLong(2)->Evaluate();
    int32_t aim = set->GetLong(3)->Evaluate();
    // Enemy and enemy-shot commands have a fixed category; only the component layout reads it,
    // from L4.
    int32_t category = code == ComSet_ReplicatorEnemy     ? MOVE_ENEMY
                       : code == ComSet_ReplicatorEneShot ? MOVE_ENESHOT
                                                          : set->GetLong(4)->GetValue();
    // With shift 1 the property code is L5 and the sound index L6; with shift 0 they are L4 and
    // L5.
    int32_t propCode = set->GetLong(4 + shift)->Evaluate();
    int32_t soundIndex = set->GetLong(5 + shift)->GetValue();
    float f[REPLICATOR_FLOAT_COUNT];
    // The floats form three groups of 21 values (base from 0, step from 21, spawn from 42). Each
    // group holds six values apiece for position, velocity and acceleration, then one each for
    // alpha, alpha velocity and alpha acceleration.
    for (int32_t i = 0; i < REPLICATOR_FLOAT_COUNT; ++i) f[i] = set->GetFloat(i)->Evaluate();
    int32_t slave = set->GetBOOL(0)->GetValue();
    int32_t follow = set->GetBOOL(1)->GetValue();
    CGStr propName = set->GetString(0);
    CGStr soundName = set->GetString(1);

    // A replicator needs a property code or a name; -1 together with an empty name is rejected
    // before anything is allocated.
    if (propCode == -1 && propName.GetLength() == 0) {
        PrintError("CGComponent::%s : 特性コード・特性名称が指定されていません。\n", handler);
        return 0;
    }
    CGReplicator* r = nullptr;
    // The subclass follows the code, and any code other than the two named ones builds a component
    // replicator.
    if (code == ComSet_ReplicatorEnemy) {
        r = new (std::nothrow) CGEnemyReplicator();
    } else if (code == ComSet_ReplicatorEneShot) {
        r = new (std::nothrow) CGEneShotReplicator();
    } else {
        r = new (std::nothrow) CGComponentReplicator();
    }
    if (!r) {
        PrintError("CGComponent::%s : AddReplicatorに失敗しました。\n", handler);
        return 0;
    }
    // Initialize runs before all of the setters that follow.
    r->Initialize();
    r->SetMoveCategory(category);
    r->SetCount(count, interval, spawns);
    r->SetAimMode(aim);
    r->SetPropCode(propCode);
    r->SetPropName(propName.GetText());
    r->SetSoundIndex(soundIndex);
    r->SetSoundName(soundName.GetText());
    // Each pointer setter takes six consecutive floats: base position is f[0..5], velocity
    // f[6..11] and acceleration f[12..17].
    r->SetBasePos(f + 0);
    r->SetBaseVel(f + 6);
    r->SetBaseAcc(f + 12);
    r->SetBaseAlpha(f[18]);
    r->SetBaseAlphaVel(f[19]);
    r->SetBaseAlphaAcc(f[20]);
    r->SetStepPos(f + 21);
    r->SetStepVel(f + 27);
    r->SetStepAcc(f + 33);
    r->SetStepAlpha(f[39]);
    r->SetStepAlphaVel(f[40]);
    r->SetStepAlphaAcc(f[41]);
    r->SetSpawnPos(f + 42);
    r->SetSpawnVel(f + 48);
    r->SetSpawnAcc(f + 54);
    r->SetSpawnAlpha(f[60]);
    r->SetSpawnAlphaVel(f[61]);
    r->SetSpawnAlphaAcc(f[62]);
    r->SetSlaveMode(slave);
    r->SetFollowMaster(follow);
    if (AddReplicator(r) < 0) {  // AddReplicator deleted it
        PrintError("CGComponent::%s : AddReplicatorに失敗しました。\n", handler);
        return 0;
    }
    return 1;
}

int CGComponent::ExecComSet_PosTo(CGComSet* set)
{
    int32_t axis = set->GetLong(0)->Evaluate();
    float target = set->GetFloat(0)->Evaluate();
    float speed = set->GetFloat(1)->Evaluate();
    // The result comes straight from PosTo, which logs on failure; arrival is not reported back.
    return PosTo(axis, target, speed);
}

int CGComponent::ExecComSet_PosToByAcc(CGComSet* set)
{
    int32_t axis = set->GetLong(0)->Evaluate();
    float target = set->GetFloat(0)->Evaluate();
    float amount = set->GetFloat(1)->Evaluate();
    int32_t stop = set->GetBOOL(0)->Evaluate();
    // snap is fixed at 0, and stop comes from BOOL 0.
    return PosToByAcc(axis, target, amount, stop, 0);
}

int CGComponent::ExecComSet_VelTo(CGComSet* set)
{
    int32_t axis = set->GetLong(0)->Evaluate();
    float target = set->GetFloat(0)->Evaluate();
    float step = set->GetFloat(1)->Evaluate();
    return VelTo(axis, target, step);
}

namespace {

CGHitAreaModelBoundaryBox* BoxFrom(CGComSet* set)
{
    // Reads floats 0 to 5 and returns null if allocation fails; the caller owns the returned box.
    float v[6];
    for (int32_t i = 0; i < 6; ++i) v[i] = set->GetFloat(i)->Evaluate();
    CGHitAreaModelBoundaryBox* box = new (std::nothrow) CGHitAreaModelBoundaryBox();
    if (box) box->SetBox(v[0], v[1], v[2], v[3], v[4], v[5]);
    return box;
}

}  // namespace

int CGComponent::ExecComSet_SetHitArea(CGComSet* set)
{
    // Always writes slot 0, deleting whatever model was there before.
    CGHitAreaModelBoundaryBox* box = BoxFrom(set);
    if (!box) {
        PrintError("CGComponent::ExecComSet_SetHitArea : 当たり判定モデルを構築できませんでした。\n");
        return 0;
    }
    if (!SetHitAreaModel(0, box)) {
        PrintError("CGComponent::ExecComSet_HitArea : 当たり判定モデルを設定できませんでした。\n");
        // Deleted here only because SetHitAreaModel failed and did not take it.
        delete box;
        return 0;
    }
    return 1;
}

int CGComponent::ExecComSet_SetHitAreaModel(CGComSet* set)
{
    // The model type comes from L1; the boundary-box path reads its slot index from L0.
    int32_t type = set->GetLong(1)->GetValue();
    switch (type) {
    case HITAREA_NOP:
        return ExecComSet_SetHitAreaModel_None(set);
    case HITAREA_BOUNDARYBOX:
        return ExecComSet_SetHitAreaModel_BoundaryBox(set);
    default:
        PrintError("CGComponent::ExecComSet_SetHitAreaModel : 不正なコード(%d)が指定されました。\n", type);
        return 0;
    }
}

int CGComponent::ExecComSet_SetHitAreaModel_None(CGComSet*)
{
    // Leaves every existing model untouched and reports success.
    return 1;
}

int CGComponent::ExecComSet_SetHitAreaModel_BoundaryBox(CGComSet* set)
{
    int32_t index = set->GetLong(0)->GetValue();
    CGHitAreaModelBoundaryBox* box = BoxFrom(set);
    if (!box) {
        PrintError("ExecComSet_SetHitAreaModel_BoundaryBox : 当たり判定モデルを作成できませんでした。\n");
        return 0;
    }
    if (!SetHitAreaModel(index, box)) {
        PrintError("ExecComSet_SetHitAreaModel_BoundaryBox : 当たり判定モデルを設定できませんでした。\n");
        delete box;
        return 0;
    }
    return 1;
}

int CGComponent::ExecComSet_PlayWav(CGComSet* set)
{
    int32_t index = set->GetLong(0)->GetValue();
    CGSoundUnit* unit = GetSoundUnit();
    // -1 means the sound is known only by name and is looked up now. A successful lookup is not
    // stored, so it repeats on every execution.
    if (index == -1) {
        PrintMessage("CGComponent::ExecComSet_PlayWav : 再生時に名前解決を行いました。\n");
        CGStr name = set->GetString(0);
        index = unit && name.GetText() ? unit->GetIndex(name.GetText()) : -1;
        if (index < 0) {
            // A sound no script loaded plays as silence; said once, then remembered.
            PrintError("CGComponent::ExecComSet_PlayWav : 指定された名称 %s は、SoundUnitに登録されていませんでした。\n",
                       name.GetText() ? name.GetText() : "");
            // Writing -2 into the set makes later executions return at the -2 check without a
            // lookup or a log line.
            set->SetLong(0, -2);
            return 1;
        }
    }
    if (index == -2) return 1;
    // Any other negative value, such as -3, is an error.
    if (index < 0) {
        PrintError("CGComponent::ExecComSet_PlayWav : 負のインデックスが指定されました。(%d)\n", index);
        return 0;
    }
    // A missing sound unit is reported as a playback failure.
    if (!unit || !unit->Play(index, 0)) {
        PrintError("CGComponent::ExecComSet_PlayWav : 音声の再生に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGComponent::ExecComSet_EnableDamaging(CGComSet* set)
{
    // Returns the setter's constant 1, with no logging.
    return SetEnableDamaging(set->GetBOOL(0)->Evaluate());
}

int CGComponent::ExecComSet_EnableAttacking(CGComSet* set)
{
    return SetEnableAttacking(set->GetBOOL(0)->Evaluate());
}

// ---- kinematics ----

namespace {

// Logs "CGComponent::<op> : <text>" when a forwarded coordinate call failed.
int Forward(int result, const char* op, const char* text)
{
    // Same shape as Handler, but logs under the kinematic operation's name.
    if (!result) PrintError("CGComponent::%s : %s", op, text);
    return result ? 1 : 0;
}

}  // namespace

int CGComponent::SetPos(int32_t axis, float v) { return Forward(m_coord.SetPos(axis, v), "SetPos", "値の設定に失敗しました。\n"); }
int CGComponent::SetPos(float x, float y, float z) { return Forward(m_coord.SetPos(x, y, z), "SetPos", "値の設定に失敗しました。\n"); }
int CGComponent::SetPos(float x, float y, float z, float rx, float ry, float rz)
{
    return Forward(m_coord.SetPos(x, y, z, rx, ry, rz), "SetPos", "値の設定に失敗しました。\n");
}
int CGComponent::AddPos(int32_t axis, float v) { return Forward(m_coord.AddPos(axis, v), "AddPos", "加算に失敗しました。\n"); }
int CGComponent::SetVel(int32_t axis, float v) { return Forward(m_coord.SetVel(axis, v), "SetVel", "速度の設定に失敗しました。\n"); }
int CGComponent::SetVel(float x, float y, float z) { return Forward(m_coord.SetVel(x, y, z), "SetVel", "速度の設定に失敗しました。\n"); }
int CGComponent::SetVel(float x, float y, float z, float rx, float ry, float rz)
{
    return Forward(m_coord.SetVel(x, y, z, rx, ry, rz), "SetVel", "速度の設定に失敗しました。\n");
}
int CGComponent::AddVel(int32_t axis, float v) { return Forward(m_coord.AddVel(axis, v), "AddVel", "速度の加算に失敗しました。\n"); }
int CGComponent::SetAcc(int32_t axis, float v) { return Forward(m_coord.SetAcc(axis, v), "SetAcc", "加速度の設定に失敗しました。\n"); }
int CGComponent::SetAcc(float x, float y, float z) { return Forward(m_coord.SetAcc(x, y, z), "SetAcc", "加速度の設定に失敗しました。\n"); }
int CGComponent::SetAcc(float x, float y, float z, float rx, float ry, float rz)
{
    return Forward(m_coord.SetAcc(x, y, z, rx, ry, rz), "SetAcc", "加速度の設定に失敗しました。\n");
}
int CGComponent::AddAcc(int32_t axis, float v) { return Forward(m_coord.AddAcc(axis, v), "AddAcc", "加速度の加算に失敗しました。\n"); }
int CGComponent::StopMove() { return Forward(m_coord.StopMove(), "StopMove", "移動停止に失敗しました。\n"); }
int CGComponent::StopAcc() { return Forward(m_coord.StopAcc(), "StopAcc", "加速度の０クリアに失敗しました。\n"); }
int CGComponent::SetAlpha(float a) { return Forward(m_coord.SetAlpha(a), "SetAlpha", "α値の設定に失敗しました。\n"); }
int CGComponent::AddAlpha(float d) { return Forward(m_coord.AddAlpha(d), "AddAlpha", "αの加算に失敗しました。\n"); }
int CGComponent::SetAlphaVel(float v) { return Forward(m_coord.SetAlphaVel(v), "SetAlphaVel", "αの増分指定に失敗しました。\n"); }
int CGComponent::AddAlphaVel(float v) { return Forward(m_coord.AddAlphaVel(v), "AddAlphaVel", "αの増分の加算に失敗しました。\n"); }
int CGComponent::SetAlphaAcc(float a) { return Forward(m_coord.SetAlphaAcc(a), "SetAlphaAcc", "αの加速度設定に失敗しました。\n"); }
int CGComponent::AddAlphaAcc(float a) { return Forward(m_coord.AddAlphaAcc(a), "AddAlphaAcc", "αの加速度の加算に失敗しました。\n"); }

int CGComponent::PosTo(int32_t axis, float target, float speed, int32_t* arrived)
{
    return Forward(m_coord.PosTo(axis, target, speed, arrived), "PosTo", "PosTo に失敗しました。\n");
}

int CGComponent::PosToByAcc(int32_t axis, float target, float amount, int32_t stop, int32_t snap, int32_t* arrived)
{
    return Forward(m_coord.PosToByAcc(axis, target, amount, stop, snap, arrived), "PosToByAcc", "処理に失敗しました。\n");
}

int CGComponent::VelTo(int32_t axis, float target, float step, int32_t* arrived)
{
    return Forward(m_coord.VelTo(axis, target, step, arrived), "VelTo", "処理に失敗しました。\n");
}

int CGComponent::SetFrameInCondition(int32_t frames, const float* v0, const float* target, const float* v1)
{
    return Forward(m_coord.SetFrameInCondition(frames, v0, target, v1), "SetFrameInCondition", "処理に失敗しました。\n");
}

int CGComponent::CalculateNextState(float step)
{
    // Advances the coordinate by step through its CaluculateNextState.
    return Forward(m_coord.CaluculateNextState(step), "CalculateNextState", "処理に失敗しました。\n");
}

int CGComponent::SetRotSequence(int32_t axis1, int32_t axis2, int32_t axis3)
{
    return Forward(m_coord.SetRotSequence(axis1, axis2, axis3), "SetRotSequence", "処理に失敗しました。\n");
}

int CGComponent::SetRotSequence(const int32_t* sequence)
{
    return Forward(m_coord.SetRotSequence(sequence), "SetRotSequence", "処理に失敗しました。\n");
}

int CGComponent::SetCoordType(int32_t type)
{
    // Returned without reduction or logging; ExecComSet_SetCoordType logs through Handler when
    // this is 0.
    return m_coord.SetCoordType(type);
}

int CGComponent::SetAlphaMode(int32_t mode)
{
    return m_coord.SetAlphaMode(mode);
}

int CGComponent::TakeInCoordinate(const CGCoordinate* coord)
{
    if (!coord) {
        PrintError("CGComponent::TakeInCoordinate : pCoord に NULL が指定されました。\n");
        return 0;
    }
    // The whole coordinate is overwritten, including any state set earlier through SetPos, SetVel
    // and the other forwards.
    m_coord = *coord;
    return 1;
}

int CGComponent::TakeInSheetInfo(const _ReqSheetComponent* sheet)
{
    if (!sheet) {
        PrintError("CGComponent::TakeInSheetInfo : 指定された Sheet が NULL です。\n");
        return 0;
    }
    // Only the sheet's coordinate is taken in; no other sheet field is read here.
    if (!TakeInCoordinate(&sheet->coordinate)) {
        PrintError("CGComponent::TakeInSheetInfo : 座標値設定に失敗しました。\n");
        return 0;
    }
    return 1;
}
