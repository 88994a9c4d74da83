// The stage's frame: moving every category, queueing, sorting the depth layer
// and drawing the layers.
#include "scene/core/Stage.h"

#include <algorithm>
#include <cmath>

#include "base/LogFile.h"
#include "scene/core/Component.h"
#include "scene/core/SceneGraphics.h"

int CGStage::Move(uint32_t ms)
{
    if (!MoveAllCategories(ms)) return 0;
    if (!EvaluateAllMoveResults()) return 0;
    if (m_pause == 1) return 1;
    CountFrame();
    CountUpEventFrame();
    return 1;
}

int CGStage::MoveAllCategories(uint32_t ms)
{
    for (int32_t c = 0; c < m_categories.GetCount(); ++c) {
        if (m_pause == 1 && !MovesWhilePaused(c)) continue;
        // Components requested during the walk are appended and reached too.
        for (CGComponent* comp = m_categories.GetAt(c)->GetHead(); comp; comp = comp->GetNext()) {
            if (comp->GetExist() == 0) continue;
            if (!comp->Move(ms, m_moveStep)) return 0;
            comp->CountMove();
        }
    }
    return 1;
}

int CGStage::EvaluateAllMoveResults()
{
    for (int32_t c = 0; c < m_categories.GetCount(); ++c) {
        if (m_pause == 1 && !MovesWhilePaused(c)) continue;
        for (CGComponent* comp = m_categories.GetAt(c)->GetHead(); comp; comp = comp->GetNext()) {
            if (!comp->EvaluateMoveResult()) return 0;
        }
    }
    return 1;
}

int CGStage::DrawQueue()
{
    ClearDrawQueues();
    for (int32_t c = 0; c < m_categories.GetCount(); ++c) {
        for (CGComponent* comp = m_categories.GetAt(c)->GetHead(); comp; comp = comp->GetNext()) {
            if (comp->GetExist() == 0) continue;
            if (!comp->DrawQueueSlaves()) return 0;
            if (!comp->DrawQueue()) return 0;
        }
    }
    return 1;
}

void CGStage::SortDepthLayer()
{
    if (static_cast<int32_t>(m_queues.size()) <= LAYER_ALPHAEFFECT) return;
    std::vector<CGComponent*>& q = m_queues[LAYER_ALPHAEFFECT];
    // Each key read once into a buffer kept from frame to frame, and equal keys
    // ordered by queue position: the order of a stable sort, without its buffer.
    // A key that is not a number draws after the numbers, in queue order.
    m_depthOrder.clear();
    m_depthOrder.reserve(q.size());
    for (size_t i = 0; i < q.size(); ++i) {
        const float key = q[i] ? q[i]->GetDepthKey() : 0.0f;
        const int rank = !q[i] ? 0 : std::isnan(key) ? 2 : 1;
        m_depthOrder.push_back(DepthEntry{key, static_cast<uint32_t>(i), rank, q[i]});
    }
    std::sort(m_depthOrder.begin(), m_depthOrder.end(), [](const DepthEntry& a, const DepthEntry& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.rank == 1 && a.key != b.key) return a.key > b.key;
        return a.index < b.index;
    });
    for (size_t i = 0; i < q.size(); ++i) q[i] = m_depthOrder[i].component;
}

int CGStage::Draw(uint32_t ms)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) {
        PrintMessage("CGStage::Draw : DGControl インスタンスを取得できませんでした。\n");
        return 0;
    }
    SortDepthLayer();
    if (!dg->Clear()) {
        PrintError("CGStage::Draw : 描画前クリアに失敗しました。\n");
        return 0;
    }
    int lighting = dg->GetLightingState();
    _DGDeviceInfo* info = dg->GetDeviceInfo();
    for (int32_t layer = 0; layer < static_cast<int32_t>(m_queues.size()); ++layer) {
        const DrawLayerState* state = GetDrawLayerState(layer);
        if (!state) break;
        if (!info || !info->pDevice || FAILED(info->pDevice->SetViewport(&info->viewport))) {
            // Without a line end, as this line has always been logged; kept.
            PrintError("CGStage::Draw : ビューポート設定に失敗しました。");
            return 0;
        }
        if (state->clear == CLEAR_YES || (state->clear == CLEAR_GDITEXT && info->gdiText == 1)) dg->ClearZBuffer();
        if (state->light) {
            dg->EnableLighting();
        } else {
            dg->DisableLighting();
        }
        dg->SetZBufferMode(state->depth);
        dg->SetCullMode(state->cull);
        // By index: a component's Draw may register more entries.
        for (size_t i = 0; i < m_queues[layer].size(); ++i) {
            CGComponent* comp = m_queues[layer][i];
            if (!comp || comp->GetExist() != 1) continue;
            dg->SetAlphaMode(comp->GetAlphaMode());
            comp->Draw(ms, m_moveStep, layer);
        }
        if (!state->light) dg->SetLightingState(lighting);
    }
    return 1;
}

int CGStage::DrawDebugInfo()
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg || m_debugFont < 0) return 0;
    char text[64];
    snprintf(text, sizeof text, "FrameCount = %d", m_frameCount);
    dg->DrawStringShadow(m_debugFont, text, 10, 60, 0xff0000ff, 0xffffffff);
    return 1;
}

int CGStage::DrawParaPolysInCell(float x, float y)
{
    CGParaWorld::Cell* cell = m_paraWorld.GetCell(x, y);
    if (!cell) return 1;
    for (int32_t i = 0; i < cell->GetCount(); ++i) {
        CGParaPoly* poly = *cell->GetAt(i);
        if (poly) poly->Draw();
    }
    return 1;
}

int CGStage::DrawParaPolyAt(float x, float y, float z)
{
    CGParaPoly* poly = m_paraWorld.FindPoly(x, y, z);
    if (poly) poly->Draw();
    return 1;
}
