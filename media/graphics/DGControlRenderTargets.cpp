// Render targets of the layer.
#include "media/graphics/DGControlBody.h"
#include "media/graphics/DGRenderTarget.h"

#include <new>

namespace {

// Makes and initialises one render target: backed by a texture through Create, or by a surface
// through CreateBySurface. On any failure the object is deleted, out is set to null and 0 is
// returned, so the caller holds a target in out only after a 1.
int addTarget(_DGDeviceInfo* info, bool texture, int width, int height, CDGRenderTarget*& out)
{
    out = new (std::nothrow) CDGRenderTarget;
    if (!out) {
        PrintError(texture ? "CDGControlBody::AddRenderTargetTexture : RenderTargetオブジェクトの作成に失敗しました。\n"
                           : "CDGControlBody::AddRenderTargetSurface : RenderTargetオブジェクトの作成に失敗しました。\n");
        return 0;
    }
    if (!(texture ? out->Create(info, width, height) : out->CreateBySurface(info, width, height))) {
        PrintError(texture ? "CDGCotnrolBody::AddRenderTargetTexture : RenderTargetの初期化に失敗しました。\n"
                           : "CDGCotnrolBody::AddRenderTargetSurface : RenderTargetの初期化に失敗しました。\n");
        delete out;
        out = nullptr;
        return 0;
    }
    return 1;
}

} // namespace

int CDGControlBody::AddRenderTargetSurface(const char* name, int width, int height)
{
    CDGRenderTarget* r;
    // BlankFits is checked before anything is allocated. r is read only when addTarget returned 1,
    // which is the case where it sets r.
    if (!BlankFits(width, height, "AddRenderTargetSurface", name) || !addTarget(&m_info, false, width, height, r))
        return -1;
    return StoreResource(m_renderTargets, m_renderTargetNames, r, name,
                         "CDGControlBody::AeddRenderTargetSurface : 要素の追加に失敗しました。\n");
}

int CDGControlBody::AddRenderTargetTexture(const char* name, int width, int height)
{
    CDGRenderTarget* r;
    if (!BlankFits(width, height, "AddRenderTargetTexture", name) || !addTarget(&m_info, true, width, height, r))
        return -1;
    // The store happens under m_movieLock, the same lock that resize and removal below hold.
    std::lock_guard<std::recursive_mutex> guard(m_movieLock);
    return StoreResource(m_renderTargets, m_renderTargetNames, r, name,
                         "CDGControlBody::AeddRenderTargetTexture : 要素の追加に失敗しました。\n");
}

// The same three checks as the map removal check, except that the removed message may be null: a
// cleared slot then fails with 0 and no log line.
int CDGControlBody::IsRenderTargetIndex(int index, const char* negative, const char* tooLarge, const char* removed)
{
    if (index < 0) {
        PrintError("%s", negative);
        return 0;
    }
    if (index >= m_renderTargets.GetCount()) {
        PrintError("%s", tooLarge);
        return 0;
    }
    if (!*m_renderTargets.GetAt(index)) {
        if (removed) PrintError("%s", removed);
        return 0;
    }
    return 1;
}

int CDGControlBody::SetRenderTarget(int index)
{
    // A null device means the layer is not set up yet, so this check comes before the index
    // checks.
    if (!m_info.pDevice) {
        PrintError("CDGControlBody::SetRenderTarget : 初期化前に呼び出されました。\n");
        return 0;
    }
    if (!IsRenderTargetIndex(index, "CDGControlBody::SetRenderTarget : 負のインデックスが指定されました。\n",
                             "CDGControlBody::SetRenderTarget : 指定されたインデックスが大きすぎます。\n",
                             "CDGControlBody::SetRenderTarget : 指定されたRenderTargetは削除されています。\n"))
        return 0;
    if (!(*m_renderTargets.GetAt(index))->SetAsRenderTarget(&m_info)) {
        PrintError("CDGControlBody::SetRenderTarget : RenderTarget設定に失敗しました。\n");
        return 0;
    }
    // The current index changes only after SetAsRenderTarget succeeds, so a failed switch leaves
    // GetRenderTarget's answer as it was.
    m_currentRenderTarget = index;
    return 1;
}

int CDGControlBody::GetRenderTarget()
{
    // -1 after RemoveAllRenderTargets; otherwise the last index that SetRenderTarget set
    // successfully.
    return m_currentRenderTarget;
}

int CDGControlBody::ReSizeRenderTarget(int index, int width, int height)
{
    if (!IsRenderTargetIndex(index, "CDGControlBody::ReSizeRenderTarget : 負のインデックスが指定されました。\n",
                             "CDGControlBody::ReSizeRenderTarget : 指定されたインデックス番号が大きすぎます。\n",
                             "CDGControlBody::ReSizeRenderTarget : 指定されたRenderTargetは削除されています。\n"))
        return 0;
    CDGRenderTarget* r = *m_renderTargets.GetAt(index);
    // The size check runs with the target's name, before the lock is taken. The lock is then held
    // across ReSize.
    if (!BlankFits(width, height, "ReSizeRenderTarget", r->GetName().GetText(), r->GetPixelCount() * 4)) return 0;
    std::lock_guard<std::recursive_mutex> guard(m_movieLock);
    return r->ReSize(&m_info, width, height);
}

int CDGControlBody::RemoveRenderTarget(int index)
{
    // The upper bound is checked before the sign. A slot that is already null counts as success.
    if (index >= m_renderTargets.GetCount()) {
        PrintError("CDGControlBody::RemoveRenderTarget : 指定されたインデックス番号が大きすぎます。\n");
        return 0;
    }
    if (index < 0) {
        PrintError("CDGControlBody::RemoveRenderTarget : 負のインデックスが指定されました。\n");
        return 0;
    }
    CDGRenderTarget*& r = *m_renderTargets.GetAt(index);
    if (!r) return 1;
    // The back buffer is restored before the target is torn down. If that fails, the removal stops
    // with the target still registered.
    if (!SetRenderTargetAsBackBuffer()) return 0;
    Unregister(m_renderTargetNames, r->GetName(), index);
    std::lock_guard<std::recursive_mutex> guard(m_movieLock);
    // Release comes before delete, and the slot is set to null so later index checks report it as
    // removed.
    r->Release();
    delete r;
    r = nullptr;
    return 1;
}

int CDGControlBody::RemoveAllRenderTargets()
{
    // With no device there is nothing to release, and this is reported as success.
    if (!m_info.pDevice) return 1;
    std::lock_guard<std::recursive_mutex> guard(m_movieLock);
    SetRenderTargetAsBackBuffer();
    // Every slot, null or not, is deleted and the table is emptied. The current index becomes -1
    // and the name hash is reset through SetBucketCount.
    for (int32_t i = 0; i < m_renderTargets.GetCount(); ++i) delete *m_renderTargets.GetAt(i);
    m_renderTargets.RemoveAll();
    m_currentRenderTarget = -1;
    m_renderTargetNames.SetBucketCount(10);
    return 1;
}

// Draws the target's contents at the given size and alpha. A slot that has been cleared logs the
// null-object line and gives 0.
int CDGControlBody::DrawRenderTargetTexture(int target, int width, int height, int alpha)
{
    if (target < 0) {
        PrintError("CDGControlBody::DrawRenderTargetTexture : 負のインデックス番号が指定されました。\n");
        return 0;
    }
    if (target >= m_renderTargets.GetCount()) {
        PrintError("CDGControlBody::DrawRenderTargetTexture : 指定されたインデックス番号が大きすぎます。\n");
        return 0;
    }
    CDGRenderTarget* r = *m_renderTargets.GetAt(target);
    if (!r) {
        PrintError("CDGControlBody::DrawRenderTargetTexture : CDGRenderTarget として NULL が返りました。\n");
        return 0;
    }
    if (!r->DrawRenderPolygon(&m_info, width, height, alpha)) {
        PrintError("CDGControlBody::DrawRenderTargetTexture : 描画に失敗しました。\n");
        return 0;
    }
    return 1;
}
