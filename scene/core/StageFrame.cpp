// The stage's frame: moving every category, queueing, sorting the depth layer
// and drawing the layers.
#include "scene/core/Stage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "base/LogFile.h"
#include "scene/core/Component.h"
#include "scene/core/SceneGraphics.h"

namespace {

// How many entries ahead a walk over a queue asks for the component; a walk
// over a category asks for the next one while it works on this one.
constexpr size_t kAhead = 8;

}  // namespace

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
            __builtin_prefetch(comp->GetNext());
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
            __builtin_prefetch(comp->GetNext());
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
            __builtin_prefetch(comp->GetNext());
            if (comp->GetExist() == 0) continue;
            if (!comp->DrawQueueSlaves()) return 0;
            if (!comp->DrawQueue()) return 0;
        }
    }
    return 1;
}

namespace {

// A depth key as a number whose ascending order is the draw order: nulls
// first, then keys from the largest down (0 and -0 alike), then keys that are
// not numbers.
uint32_t DrawRank(const CGComponent* c)
{
    if (!c) return 0u;
    float key = c->GetDepthKey();
    if (std::isnan(key)) return 0xFFFFFFFFu;
    if (key == 0.0f) key = 0.0f;
    const uint32_t bits = std::bit_cast<uint32_t>(key);
    const uint32_t ascending = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return ~ascending;  // from 0x007FFFFF (+inf) to 0xFF800000 (-inf)
}

}  // namespace

void CGStage::SortDepthLayer()
{
    if (static_cast<int32_t>(m_queues.size()) <= LAYER_ALPHAEFFECT) return;
    std::vector<CGComponent*>& q = m_queues[LAYER_ALPHAEFFECT];
    // Each key read once, then a radix sort of the ranks, eleven bits at a
    // time from the lowest: stable, so equal keys keep their queue order, the
    // order a stable sort gives, in at most three passes over buffers kept
    // from frame to frame.
    constexpr int kDigitBits = 11;
    constexpr int kDigits = 3;
    constexpr uint32_t kDigitMask = (1u << kDigitBits) - 1u;
    const size_t n = q.size();
    m_depthOrder.resize(n);
    m_depthScratch.resize(n);
    // The counts of all digits come from the one pass that reads the keys.
    uint32_t count[kDigits][kDigitMask + 2] = {};
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(q[i + kAhead]);
        const uint32_t rank = DrawRank(q[i]);
        m_depthOrder[i] = DepthEntry{rank, q[i]};
        for (int d = 0; d < kDigits; ++d) ++count[d][((rank >> (kDigitBits * d)) & kDigitMask) + 1];
    }
    for (int d = 0; d < kDigits; ++d) {
        const int shift = kDigitBits * d;
        uint32_t* c = count[d];
        // A digit every key shares moves nothing.
        if (n == 0 || c[((m_depthOrder[0].rank >> shift) & kDigitMask) + 1] == n) continue;
        for (uint32_t v = 0; v <= kDigitMask; ++v) c[v + 1] += c[v];
        for (const DepthEntry& e : m_depthOrder) m_depthScratch[c[(e.rank >> shift) & kDigitMask]++] = e;
        m_depthOrder.swap(m_depthScratch);
    }
    for (size_t i = 0; i < n; ++i) q[i] = m_depthOrder[i].component;
}

namespace {
CGStage::LayerProbe g_layerProbe = nullptr;
}  // namespace

void CGStage::SetLayerProbe(LayerProbe probe)
{
    g_layerProbe = probe;
}

int CGStage::Draw(uint32_t ms)
{
    CDGControl* dg = GetSceneDGControl();
    if (!dg) {
        PrintMessage("CGStage::Draw : DGControl インスタンスを取得できませんでした。\n");
        return 0;
    }
    SortDepthLayer();
    if (g_layerProbe) g_layerProbe(-1);
    if (!dg->Clear()) {
        PrintError("CGStage::Draw : 描画前クリアに失敗しました。\n");
        return 0;
    }
    int lighting = dg->GetLightingState();
    _DGDeviceInfo* info = dg->GetDeviceInfo();
    for (int32_t layer = 0; layer < static_cast<int32_t>(m_queues.size()); ++layer) {
        const DrawLayerState* state = GetDrawLayerState(layer);
        if (!state) break;
        if (g_layerProbe) g_layerProbe(layer);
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
            if (i + kAhead < m_queues[layer].size()) __builtin_prefetch(m_queues[layer][i + kAhead]);
            CGComponent* comp = m_queues[layer][i];
            if (!comp || comp->GetExist() != 1) continue;
            dg->SetAlphaMode(comp->GetAlphaMode());
            comp->Draw(ms, m_moveStep, layer);
        }
        if (!state->light) dg->SetLightingState(lighting);
    }
    if (g_layerProbe) g_layerProbe(static_cast<int32_t>(m_queues.size()));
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
