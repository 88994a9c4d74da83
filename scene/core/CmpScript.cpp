/*
 * Implements the property-driven component, which keeps shield, power, score, tag and item code
 * and queues itself on its own list of draw layers. Incoming damage command sets lower the shield,
 * set the damage latch and the hit flag, and at zero shield set the explosion latch and clear
 * existence. EvaluateMoveResult turns those latches into the property's time-chart damage and
 * destruct events. m_damaged stays set until the next Move clears it, so a Draw in between renders
 * the hit flash unlit. The enemy and enemy-shot subclasses read their placement from request
 * sheets.
 */
#include "scene/core/CmpScript.h"

#include "base/LogFile.h"
#include "scene/core/Categories.h"
#include "scene/core/Mover.h"
#include "scene/core/SceneGraphics.h"
#include "scene/core/ReqSheet.h"
#include "scene/core/Stage.h"
#include "scene/script/EneMap.h"
#include "scene/script/ComSet.h"
#include "scene/script/MTCData.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"

CGCmpScript::CGCmpScript() : m_drawLayers(10)
{
    CGCmpScript::InitMembers();
}

CGCmpScript::~CGCmpScript()
{
    CGCmpScript::ReleaseMembers();
}

int CGCmpScript::InitMembers()
{
    m_pProp = nullptr;
    m_tag = -1;
    m_itemCode = -1;
    m_shield = 0;
    m_exploded = 0;
    m_power = 0;
    m_score = 0;
    m_damaged = 0;
    m_drawLayers.RemoveAll();
    return 1;
}

int CGCmpScript::ReleaseMembers()
{
    // Resets this class's fields first, then lets the base delete the owned hit models, slaves,
    // movers, drawers and replicators and reset its own fields.
    CGCmpScript::InitMembers();
    return CGComponent::ReleaseMembers();
}

int CGCmpScript::Initialize()
{
    if (!CGComponent::Initialize()) {
        PrintError("CGCmpScript::Initialize : オブジェクトの内容開放に失敗しました。\n");
        return 0;
    }
    return CGCmpScript::InitMembers();
}

int CGCmpScript::Move(uint32_t ms, float step)
{
    int result = CGComponent::Move(ms, step);
    // Cleared after the base move, so a damage flag set during the frame lasts until the next
    // Move.
    m_damaged = 0;
    return result;
}

int CGCmpScript::Draw(uint32_t ms, float step, int32_t layer)
{
    // A component that no longer exists draws nothing but still reports success.
    if (GetExist() == 0) return 1;
    if (!m_damaged) return DrawDrawers(ms, step, layer);
    // A hit flash: drawn unlit in the frame of the damage.
    CDGControl* dg = GetSceneDGControl();
    // The lighting state is saved and restored so the flash affects only this draw; with no device
    // control the drawers run with lighting unchanged.
    int lighting = dg ? dg->GetLightingState() : 0;
    if (dg) dg->DisableLighting();
    int result = DrawDrawers(ms, step, layer);
    if (dg) dg->SetLightingState(lighting);
    return result;
}

int CGCmpScript::DrawQueue()
{
    CGStage* stage = GetStage();
    for (int32_t i = 0; i < m_drawLayers.GetCount(); ++i) {
        // A missing stage fails on the first listed layer; with no layers listed the loop is
        // skipped and only the debug queueing is tried.
        if (!stage || !stage->RegistDrawQueue(*m_drawLayers.GetAt(i), this)) {
            PrintError("CGCmpScript::DrawQueue : 描画レイヤーのキューイングに失敗しました。\n");
            return 0;
        }
    }
    // The debug queueing result is not checked; DrawDrawers draws hit areas only when the layer is
    // LAYER_DEBUG.
    if (stage && (GetDrawHitArea() == 1 || GetDebugDrawing() == 1)) stage->RegistDrawQueue(LAYER_DEBUG, this);
    return 1;
}

int CGCmpScript::EvaluateMoveResult()
{
    // All three steps run even after a failure, so the base fade-kill check still happens; ok only
    // records that some step failed.
    int ok = 1;
    if (m_damaged && !OnCustomEvent(EVENT_DAMAGE)) {
        PrintError("CGCmpScript::EvaluateMoveResult : ダメージのコマンドセット実行時にエラーが発生しました。\n");
        ok = 0;
    }
    if (m_exploded && !OnCustomEvent(EVENT_DESTRUCT)) {
        PrintError("CGCmpScript::EvaluateMoveResult : 爆発のコマンドセット実行時にエラーが発生しました。\n");
        ok = 0;
    }
    if (!CGComponent::EvaluateMoveResult()) {
        PrintError("CGCmpScript::EvaluateMoveResult : CGComponent::EvaluateMoveResut()に失敗しました。\n");
        ok = 0;
    }
    return ok;
}

int CGCmpScript::OnCustomEvent(int32_t id)
{
    // Without a property there are no time charts, and the event does nothing.
    if (!m_pProp) return 1;
    CGPropManager* manager = CGPropManager::GetInstance();
    for (int32_t i = 0; i < m_pProp->GetMoverDescCount(); ++i) {
        CGMoverDesc* desc = manager ? manager->GetMoverDescByIndex(m_pProp->GetMoverDescIndex(i)) : nullptr;
        // Description index i is also the mover index, so a description that is not a time chart
        // still takes up its mover slot.
        if (!desc || desc->GetType() != MoverDesc_TimeChart) continue;
        // Movers were attached in description order.
        auto* mover = dynamic_cast<CGMovTimeChart*>(GetMover(i));
        if (!mover) continue;
        CGMTCData* chart = mover->GetTimeChart();
        int ok = 1;
        // Stops at the first command set of the chart that fails.
        for (int32_t k = 0; chart && ok && k < chart->GetEventComSetCount(id); ++k) {
            ok = mover->ExecComSet(chart->GetEventComSet(id, k));
        }
        if (ok) {
            // After a successful event the replicators are forced to fire, with 0 ms and step 1.
            ProcessReplicators(0, 1.0f, 1);
        } else {
            PrintError("CGCmpScript::OnCustomEvent : イベントID[%d]について、[%d]個目のMoverで処理に失敗しました。\n", id, i);
        }
    }
    // Returns 1 whatever the movers did; failures are only logged.
    return 1;
}

int CGCmpScript::AppendDamageSet(ComSetList& list, const char* op)
{
    // When attacking is disabled an empty set is added instead, so the list still gains exactly
    // one entry.
    CGComSet* set = GetEnableAttacking() == 1 ? CGComSet::CreateDamage(CGRndLong(m_power, 0, 0))
                                              : CGComSet::CreateByCode(ComSet_Empty);
    if (!set || list.Add(set) < 0) {
        // Whether creation or Add failed, the set is deleted here and the list does not keep it;
        // deleting a null pointer does nothing.
        delete set;
        PrintError("CGCmpScript::%s : ダメージ送信の ComSet 作成に失敗しました。\n", op);
        return 0;
    }
    return 1;
}

int CGCmpScript::CreateEffectComSets(ComSetList& list)
{
    return AppendDamageSet(list, "CreateEffectComSets");
}

int CGCmpScript::CreateReflectComSets(ComSetList& list)
{
    return AppendDamageSet(list, "CreateReflectComSets");
}

int CGCmpScript::ExecComSet(CGComSet* set)
{
    if (!set) {
        PrintError("CGCmpScript::ExecComSet : ComSet に NULL が指定されました。\n");
        return 0;
    }
    // Only the three script codes are checked and handled here; every other code goes to
    // CGComponent::ExecComSet.
    switch (set->GetCode()) {
    case ComSet_SetShield:
    case ComSet_SetPower:
    case ComSet_Damage:
        if (!CheckComSet(set, "CGCmpScript")) return 0;
        break;
    default:
        return CGComponent::ExecComSet(set);
    }
    int r = 0;
    if (set->GetCode() == ComSet_SetShield) {
        r = ExecComSet_SetShield(set);
    } else if (set->GetCode() == ComSet_SetPower) {
        r = ExecComSet_SetPower(set);
    } else {
        r = ExecComSet_Damage(set);
    }
    return r ? 1 : 0;
}

int CGCmpScript::ExecComSet_SetShield(CGComSet* set)
{
    return SetShield(set->GetLong(0)->Evaluate());
}

int CGCmpScript::ExecComSet_SetPower(CGComSet* set)
{
    return SetPower(set->GetLong(0)->Evaluate());
}

int CGCmpScript::ExecComSet_Damage(CGComSet* set)
{
    // With damaging off, the set is accepted and ignored.
    if (GetEnableDamaging() == 0) return 1;
    int32_t d = set->GetLong(0)->Evaluate();
    if (d > 0) {
        // The shield is clamped at 0 instead of going negative: shield 5 with damage 8 gives 0,
        // and shield 5 with damage 3 gives 2.
        m_shield = d >= m_shield ? 0 : m_shield - d;
        m_damaged = 1;
        SetHitFlag(1);
    }
    // This check runs even when d is not positive, so a component whose shield is already 0 or
    // less explodes on any damage set, including zero damage.
    if (m_shield <= 0) {
        m_exploded = 1;
        SetExist(0);
    }
    return 1;
}

int CGCmpScript::SetProp(CGProp* prop)
{
    m_pProp = prop;
    return 1;
}

CGProp* CGCmpScript::GetProp() { return m_pProp; }

int32_t CGCmpScript::AddDrawLayer(int32_t layer)
{
    for (int32_t i = 0; i < m_drawLayers.GetCount(); ++i) {
        // A layer already in the list returns its existing index, so each layer is queued at most
        // once per component.
        if (*m_drawLayers.GetAt(i) == layer) return i;
    }
    return m_drawLayers.Add(layer);
}

int CGCmpScript::SetTag(int32_t tag) { m_tag = tag; return 1; }
int32_t CGCmpScript::GetTag() { return m_tag; }
int CGCmpScript::SetItemCode(int32_t code) { m_itemCode = code; return 1; }
int32_t CGCmpScript::GetItemCode() { return m_itemCode; }
int CGCmpScript::SetShield(int32_t shield) { m_shield = shield; return 1; }
int32_t CGCmpScript::GetShield() { return m_shield; }
int CGCmpScript::SetPower(int32_t power) { m_power = power; return 1; }
int32_t CGCmpScript::GetPower() { return m_power; }
int CGCmpScript::SetScore(int32_t score) { m_score = score; return 1; }
int32_t CGCmpScript::GetScore() { return m_score; }

int CGCmpEnemy::TakeInSheetInfo(const _ReqSheetComponent* sheet, int32_t byName)
{
    if (!sheet) {
        PrintError("CGCmpEnemy::TakeInSheetInfo : 指定された Sheet が NULL です。\n");
        return 0;
    }
    if (!TakeInCoordinate(&sheet->coordinate)) {
        PrintError("CGCmpEnemy::TakeInSheetInfo : 座標値設定に失敗しました。\n");
        return 0;
    }
    int32_t item = sheet->itemCode;
    // With byName 1 the sheet's item code is ignored. The code becomes -1 for an empty name or a
    // missing manager, and otherwise whatever GetPropIndex returns for the name.
    if (byName == 1) {
        item = -1;
        CGPropManager* manager = CGPropManager::GetInstance();
        const char* name = sheet->itemName.GetText();
        if (name && name[0] != '\0' && manager) item = manager->GetPropIndex(name);
    }
    if (!SetItemCode(item)) {
        PrintError("CGCmpEnemy::TakeInSheetInfo : アイテムコード設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpEnemy::TakeInSheetInfo(const _ReqSheetEneMapUnit* unit)
{
    if (!unit) {
        PrintError("CGCmpEnemy::TakeInSheetInfo : 指定された Sheet が NULL です。\n");
        return 0;
    }
    // Position and rotation come straight from the unit's six fields, with no coordinate sheet
    // involved.
    if (!SetPos(unit->x, unit->y, unit->z, unit->rx, unit->ry, unit->rz)) {
        PrintError("CGCmpEnemy::TakeInSheetInfo : 座標値設定に失敗しました。\n");
        return 0;
    }
    if (!SetItemCode(unit->itemCode)) {
        PrintError("CGCmpEnemy::TakeInSheetInfo : アイテムコード設定に失敗しました。\n");
        return 0;
    }
    return 1;
}

int CGCmpEneShot::TakeInSheetInfo(const _ReqSheetEneShot* sheet)
{
    if (!sheet) {
        PrintError("CGCmpEneShot::TakeInSheetInfo : 指定された Sheet が NULL です。\n");
        return 0;
    }
    if (!TakeInCoordinate(&sheet->coordinate)) {
        PrintError("CGCmpEneShot::TakeInSheetInfo : 座標値設定に失敗しました。\n");
        return 0;
    }
    return 1;
}
