// The stage's hit checks: candidates from the ground meshes or a category,
// and the exchange between each hit pair.
#include "scene/core/Stage.h"

#include "base/LogFile.h"
#include "scene/core/Component.h"
#include "scene/core/HitAreaModel.h"
#include "scene/core/HitChecker.h"

// Finds the components in the mesh cells under one hit model and keeps those whose own models
// touch it. It appends to out without clearing it, and a null argument or a failed cell query
// returns 0.
int CGStage::GetHittingComponentsInMesh(CGHitAreaModel* model, const CGCoordinate* coord, CGBGMesh* mesh,
                                        CDArray<CGComponent*>& out)
{
    if (!model || !coord || !mesh) return 0;
    // Box entries 0 and 1 and entries 3 and 4, each shifted by the coordinate's global x and y,
    // give the rectangle whose cell columns and rows are asked of the mesh.
    const float* b = model->GetBox(*coord);
    float gx = coord->GetGlobalPos(AXIS_X);
    float gy = coord->GetGlobalPos(AXIS_Y);
    int32_t c0, c1, r0, r1;
    mesh->GetCellRange(b[0] + gx, b[1] + gy, b[3] + gx, b[4] + gy, c0, c1, r0, r1);
    // m_hitCandidates is a member reused by every call.
    if (!mesh->GetComponentList(c0, c1, r0, r1, 1, m_hitCandidates)) return 0;
    for (int32_t i = 0; i < m_hitCandidates.GetCount(); ++i) {
        CGComponent* target = *m_hitCandidates.GetAt(i);
        if (target->GetExist() == 0 || target->GetHitFlag() == 1) continue;
        for (int32_t m = 0; m < target->GetHitAreaModelCount(); ++m) {
            CGHitAreaModel* tm = target->GetHitAreaModel(m);
            if (tm && CGHitChecker::HitCheck(coord, model, target->GetCoordinate(), tm)) {
                if (out.Add(target) < 0) return 0;
                // The first target model that hits adds the target once for this attacker model. A
                // target hit by several of the attacker's models is added once per model.
                break;
            }
        }
    }
    return 1;
}

int CGStage::GetHittingComponentsInCategory(CGHitAreaModel* model, const CGCoordinate* coord, int32_t category,
                                            CDArray<CGComponent*>& out)
{
    CGComponentList* list = GetMoveCategory(category);
    // Unlike the mesh search, this does not consult the hit flag, and every member of the category
    // is walked.
    if (!model || !coord || !list) return 0;
    for (CGComponent* target = list->GetHead(); target; target = target->GetNext()) {
        if (target->GetExist() == 0) continue;
        for (int32_t m = 0; m < target->GetHitAreaModelCount(); ++m) {
            CGHitAreaModel* tm = target->GetHitAreaModel(m);
            if (tm && CGHitChecker::HitCheck(coord, model, target->GetCoordinate(), tm)) {
                if (out.Add(target) < 0) return 0;
                break;
            }
        }
    }
    return 1;
}

int CGStage::GetHittingComponents(CGComponent* component, CGBGMesh* mesh, CDArray<CGComponent*>& out)
{
    out.TruncateKeepBuffer(0);
    // A missing or absent component succeeds with the list emptied, so it affects nothing.
    if (!component || component->GetExist() == 0) return 1;
    for (int32_t m = 0; m < component->GetHitAreaModelCount(); ++m) {
        CGHitAreaModel* model = component->GetHitAreaModel(m);
        // A failed mesh search, as with a null mesh, is logged for each model and the walk goes
        // on; the result stays 1.
        if (model && !GetHittingComponentsInMesh(model, component->GetCoordinate(), mesh, out)) {
            PrintError("CGStage::GetHittingComponents : 当たり判定処理に失敗しました。\n");
        }
    }
    return 1;
}

int CGStage::ExecuteHitCheck(CGComponent* component, CGBGMesh* mesh)
{
    if (!component) {
        PrintError("CGStage::ExecuteHitCheck : pComponentにNULLが指定されました。\n");
        return 0;
    }
    if (!GetHittingComponents(component, mesh, m_hitTargets)) return 0;
    for (int32_t i = 0; i < m_hitTargets.GetCount(); ++i) {
        if (!OnAffect(component, *m_hitTargets.GetAt(i))) {
            // The reversed name is this line as it has always been logged; kept.
            PrintError("ExecuteHitCheck::HitCheck : 当たり判定の影響を与えるメソッドの途中でエラーが発生しました。\n");
            return 0;
        }
    }
    return 1;
}

int CGStage::ExecuteHitCheck(CGComponent* component, CGHitAreaModel* model, int32_t category)
{
    if (!component) {
        PrintError("CGStage::ExecuteHitCheck : pComponentにNULLが指定されました。\n");
        return 0;
    }
    // The category search only appends, so the shared target list is emptied here first.
    m_hitTargets.TruncateKeepBuffer(0);
    if (!GetHittingComponentsInCategory(model, component->GetCoordinate(), category, m_hitTargets)) return 0;
    for (int32_t i = 0; i < m_hitTargets.GetCount(); ++i) {
        CGComponent* target = *m_hitTargets.GetAt(i);
        if (!OnAffect(component, target)) {
            // The reversed name is this line as it has always been logged; kept.
            PrintError("ExecuteHitCheck::HitCheck : 当たり判定の影響を与えるメソッドの途中でエラーが発生しました。\n");
            return 0;
        }
        // Items and enemy shots are consumed by the hit.
        target->SetExist(0);
    }
    return 1;
}

int CGStage::HitCheck(CGComponentList* list, CGBGMesh* mesh)
{
    if (!list) return 0;
    // Every attacker in the list is checked, and absent ones pass with no targets; the first
    // failure stops the walk.
    for (CGComponent* attacker = list->GetHead(); attacker; attacker = attacker->GetNext()) {
        if (!ExecuteHitCheck(attacker, mesh)) {
            PrintError("CGStage::HitCheck : 当たり判定処理に失敗しました。\n");
            return 0;
        }
    }
    return 1;
}
