// The component's life and frame: members, set-up and release, the move with
// its walks of slaves, movers and replicators, drawing and queueing. The hit
// exchange, command sets with the kinematics, attachments and debug drawing
// are in ComponentHits, ComponentComSets, ComponentAttach and ComponentDebug.
#include "scene/core/Component.h"

#include "base/LogFile.h"
#include "scene/core/Categories.h"
#include "scene/core/HitAreaModel.h"
#include "scene/core/Mover.h"
#include "scene/core/Replicator.h"

namespace {

// Shared by every component: setting it turns on hit-area drawing and debug-layer queueing for all
// components at once.
int32_t g_debugDrawing = 0;

}  // namespace

CGComponent::CGComponent() : m_slaves(10), m_hitModels(10), m_movers(10), m_drawers(10), m_replicators(10)
{
    CGComponent::InitMembers();
}

CGComponent::~CGComponent()
{
    CGComponent::ReleaseMembers();
}

void CGComponent::SetDebugDrawing(int32_t flag)
{
    g_debugDrawing = flag;
}

int32_t CGComponent::GetDebugDrawing()
{
    return g_debugDrawing;
}

int CGComponent::InitMembers()
{
    m_moveCount = 0;
    m_exist = 1;
    m_frame = 0;
    m_frameCounting = 1;
    m_pStage = nullptr;
    m_pMaster = nullptr;
    m_depthKey = 0.0f;
    m_replicationOff = 0;
    m_fadeKill = 0;
    m_pNext = nullptr;
    m_pPrev = nullptr;
    // -1 means no move category has been assigned yet.
    m_moveCategory = -1;
    m_hitFlag = 0;
    m_enableDamaging = 1;
    m_enableAttacking = 1;
    m_debugInfo = 0;
    m_drawHitArea = 0;
    // Emptied without deleting: construction has nothing to delete yet.
    m_hitModels.RemoveAll();
    m_slaves.RemoveAll();
    m_movers.RemoveAll();
    m_drawers.RemoveAll();
    m_replicators.RemoveAll();
    return 1;
}

int CGComponent::ReleaseMembers()
{
    // Owned objects are deleted here, and each slave first releases its own members. InitMembers
    // then only empties the arrays, so nothing is deleted twice, and null replicator slots are
    // harmless because deleting null does nothing.
    for (int32_t i = 0; i < m_hitModels.GetCount(); ++i) delete *m_hitModels.GetAt(i);
    for (int32_t i = 0; i < m_slaves.GetCount(); ++i) {
        CGComponent* slave = *m_slaves.GetAt(i);
        if (!slave) continue;
        slave->ReleaseMembers();
        delete slave;
    }
    for (int32_t i = 0; i < m_movers.GetCount(); ++i) delete *m_movers.GetAt(i);
    for (int32_t i = 0; i < m_drawers.GetCount(); ++i) delete *m_drawers.GetAt(i);
    for (int32_t i = 0; i < m_replicators.GetCount(); ++i) delete *m_replicators.GetAt(i);
    CGComponent::InitMembers();
    m_coord.Initiailze();
    return 1;
}

int CGComponent::Initialize()
{
    // Unlike ReleaseMembers, this keeps owned objects, the stage, list links, category and the
    // enable flags. Only the coordinates, frame, debug flags, fade kill and master are reset.
    m_coord.Initiailze();
    m_frame = 0;
    m_debugInfo = 0;
    m_drawHitArea = 0;
    m_fadeKill = 0;
    m_pMaster = nullptr;
    return 1;
}

int32_t CGComponent::CountUpFrame()
{
    // With counting off, the frame stays where it is and is still returned.
    if (m_frameCounting == 1) ++m_frame;
    return m_frame;
}

int CGComponent::Move(uint32_t ms, float step)
{
    // Order matters: slaves move first, then this component's movers and replicators. Its local
    // matrix is built before slave matrices are composed from it, and the previous position is
    // saved last. Any failure stops the move and skips the frame count.
    if (!MoveSlaves(ms, step)) return 0;
    if (!ProcessMovers(ms, step)) return 0;
    if (!ProcessReplicators(ms, step, 0)) return 0;
    if (!m_coord.PrepareLocalTransformMatrix()) {
        PrintError("CGComponent::PrepareLocalTransformMatrix : 座標変換マトリクスの構築に失敗しました。\n");
        return 0;
    }
    if (!ComposeSlaveMatrices()) return 0;
    if (!m_coord.SavePrevPosition()) {
        PrintError("CGComponent::SavePrevPosition : 値の保存に失敗しました。\n");
        return 0;
    }
    CountUpFrame();
    return 1;
}

int CGComponent::MoveSlaves(uint32_t ms, float step)
{
    for (int32_t i = 0; i < m_slaves.GetCount(); ++i) {
        CGComponent* slave = *m_slaves.GetAt(i);
        // Slaves whose exist flag is 0 are skipped but kept in the list.
        if (slave && slave->m_exist != 0 && !slave->Move(ms, step)) return 0;
    }
    return 1;
}

int CGComponent::ProcessMovers(uint32_t ms, float step)
{
    for (int32_t i = 0; i < m_movers.GetCount(); ++i) {
        CGMover* mover = *m_movers.GetAt(i);
        if (mover && !mover->Mover(ms, step)) return 0;
    }
    return 1;
}

int CGComponent::ComposeSlaveMatrices()
{
    for (int32_t i = 0; i < m_slaves.GetCount(); ++i) {
        CGComponent* slave = *m_slaves.GetAt(i);
        // A slave that does not follow its master keeps its own matrix, and so do its sub-slaves.
        if (!slave || !slave->m_coord.GetFollowMaster()) continue;
        for (int32_t j = 0; j < slave->m_slaves.GetCount(); ++j) {
            CGComponent* sub = *slave->m_slaves.GetAt(j);
            // Each sub-slave of a following slave is composed with this component's coordinates,
            // before the slave itself.
            if (sub && !sub->m_coord.ComposeTransformMatrix(m_coord)) {
                PrintError("CGComponent::ComposeTransformMatrix : 処理に失敗しました。\n");
                return 0;
            }
        }
        if (!slave->m_coord.ComposeTransformMatrix(m_coord)) {
            PrintError("CGComponent::ComposeTransformMatrix : 処理に失敗しました。\n");
            return 0;
        }
    }
    return 1;
}

int CGComponent::ProcessReplicators(uint32_t ms, float step, int32_t forced)
{
    // Without a stage nothing fires, and the call still succeeds.
    if (!m_pStage) return 1;
    // By index: a firing may add replicators or spawn slaves.
    for (int32_t i = 0; i < m_replicators.GetCount(); ++i) {
        CGReplicator* r = *m_replicators.GetAt(i);
        if (!r) continue;
        // A successful firing counts up, and the replicator stays until it is finished. A failing
        // one is logged and deleted at once.
        if (r->ExecReplication(m_pStage, this, m_moveCategory, ms, step, forced)) {
            r->CountUp();
            if (!r->IsFinished()) continue;
        } else {
            PrintError("CGComponent::ProcessReplicators : レプリケーション処理中にエラーが発生しました。\n");
            PrintError("CGComponent::ProcessReplicators : レプリケータを削除します。\n");
        }
        delete r;
        *m_replicators.GetAt(i) = nullptr;
    }
    return 1;
}

int CGComponent::DrawDrawers(uint32_t ms, float step, int32_t layer)
{
    for (int32_t i = 0; i < m_drawers.GetCount(); ++i) {
        CGDrawer* drawer = *m_drawers.GetAt(i);
        if (drawer && !drawer->Draw(ms, step, layer)) return 0;
    }
    // Hit areas are drawn only on the debug layer, and only when this component's flag or the
    // shared debug flag is 1.
    if ((m_drawHitArea == 1 || g_debugDrawing == 1) && layer == LAYER_DEBUG) DrawHitAreaModels();
    return 1;
}

int CGComponent::DrawQueueSlaves()
{
    for (int32_t i = 0; i < m_slaves.GetCount(); ++i) {
        CGComponent* slave = *m_slaves.GetAt(i);
        if (slave && slave->m_exist != 0) slave->DrawQueue();
    }
    return 1;
}

int CGComponent::EvaluateMoveResult()
{
    // With fade kill on, reaching alpha 0 ends the component's existence.
    if (m_fadeKill == 1 && m_coord.GetAlpha255() == 0) m_exist = 0;
    return 1;
}
int CGComponent::SetStage(CGStage* stage)
{
    m_pStage = stage;
    // The stage is passed down recursively, so every slave at any depth gets the same stage.
    for (int32_t i = 0; i < m_slaves.GetCount(); ++i) {
        CGComponent* slave = *m_slaves.GetAt(i);
        if (slave) slave->SetStage(stage);
    }
    return 1;
}
