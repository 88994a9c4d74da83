// The component's attachments: slaves, movers, drawers, replicators and
// hit-area models.
#include "scene/core/Component.h"

#include "base/LogFile.h"
#include "scene/core/HitAreaModel.h"
#include "scene/core/Mover.h"
#include "scene/core/Replicator.h"

int32_t CGComponent::AddSlave(CGComponent* slave, int32_t follow)
{
    // A null slave is rejected before anything is stored or changed.
    if (!slave) return -1;
    int32_t index = m_slaves.Add(slave);
    // On a failed insert the slave keeps its old stage and master, because those are set only
    // after it is stored.
    if (index < 0) return -1;
    slave->SetStage(m_pStage);
    slave->SetMaster(this);
    // The follow flag is kept on the slave's coordinate, not on the component.
    slave->m_coord.SetFollowMaster(follow);
    return index;
}

CGComponent* CGComponent::GetSlave(int32_t i) const
{
    if (i < 0 || i >= m_slaves.GetCount()) return nullptr;
    return *m_slaves.GetAt(i);
}

int CGComponent::RemoveSlave(int32_t i)
{
    if (i < 0 || i >= m_slaves.GetCount()) {
        PrintError("CGComponent::RemoveSlave : 指定されたインデックス番号 [%d] が不正です。\n", i);
        return 0;
    }
    CGComponent* slave = *m_slaves.GetAt(i);
    if (slave) {
        // If release fails, the slave is neither deleted nor taken out of the list, and the call
        // returns 0.
        if (!slave->ReleaseMembers()) return 0;
        delete slave;
    }
    // A null entry is removed without any delete.
    m_slaves.RemoveAt(i);
    return 1;
}

int32_t CGComponent::AddMover(CGMover* mover)
{
    if (!mover) return -1;
    // The back-pointer is set before the insert, so it stays set even when Add fails.
    mover->SetComponent(this);
    return m_movers.Add(mover);
}

CGMover* CGComponent::GetMover(int32_t i) const
{
    if (i < 0 || i >= m_movers.GetCount()) return nullptr;
    return *m_movers.GetAt(i);
}

int32_t CGComponent::AddDrawer(CGDrawer* drawer)
{
    if (!drawer) return -1;
    drawer->SetComponent(this);
    return m_drawers.Add(drawer);
}

CGDrawer* CGComponent::GetDrawer(int32_t i) const
{
    if (i < 0 || i >= m_drawers.GetCount()) return nullptr;
    return *m_drawers.GetAt(i);
}

int32_t CGComponent::AddReplicator(CGReplicator* replicator)
{
    if (!replicator) return -1;
    // First-fit reuse: with slots [A, null, B] a new replicator goes to index 1, and the count
    // stays 3.
    for (int32_t i = 0; i < m_replicators.GetCount(); ++i) {
        if (!*m_replicators.GetAt(i)) {
            *m_replicators.GetAt(i) = replicator;
            return i;
        }
    }
    int32_t index = m_replicators.Add(replicator);
    if (index < 0) {
        // Named after the array code, as this line has always been logged; kept.
        PrintError("DArray_Macro::DARRAY_SEARCHINDEX : 配列に新規要素を追加できませんでした。\n");
        PrintError("CGComponent::AddReplicator : レプリケータの追加に失敗しました。\n");
        // Deleted here because the caller handed over ownership; ExecReplicatorCommand relies on
        // this and does not delete it again.
        delete replicator;
        return -1;
    }
    return index;
}

CGReplicator* CGComponent::GetReplicator(int32_t i) const
{
    if (i < 0 || i >= m_replicators.GetCount()) return nullptr;
    return *m_replicators.GetAt(i);
}

int32_t CGComponent::AddHitAreaModel(CGHitAreaModel* model)
{
    // A negative index means the array could not grow; the model is not deleted.
    int32_t index = m_hitModels.Add(model);
    if (index < 0) PrintError("CGComponent::AddHitAreaModel : 当たり判定モデルの追加に失敗しました。\n");
    return index;
}

int CGComponent::SetHitAreaModel(int32_t i, CGHitAreaModel* model)
{
    if (i < 0) {
        PrintError("CGComponent::SetHitAreaModel : 負のインデックス番号[%d]が指定されました。\n", i);
        return 0;
    }
    // Pads with nulls: with 1 model and i = 3, slots 1, 2 and 3 are added as null, and slot 3 is
    // then written.
    while (m_hitModels.GetCount() <= i) {
        if (m_hitModels.Add(nullptr) < 0) {
            PrintError("CGComponent::SetHitAreaModel : 当たり判定モデルの配列の補間に失敗しました。\n");
            return 0;
        }
    }
    CGHitAreaModel** slot = m_hitModels.GetAt(i);
    // Skipping the delete when the same pointer is set again keeps the stored model from being
    // freed while still in use.
    if (*slot && *slot != model) delete *slot;
    *slot = model;
    return 1;
}

CGHitAreaModel* CGComponent::HitAreaModelOutOfRange(int32_t i)
{
    // Logs under the CGHitAreaModel::GetHitAreaModel name, then returns null in both cases.
    if (i < 0) {
        PrintError("CGHitAreaModel::GetHitAreaModel : 負のインデックス番号が指定されました。\n");
    } else {
        PrintError("CGHitAreaModel::GetHitAreaModel : 指定されたインデックス番号が大きすぎます。\n");
    }
    return nullptr;
}
